include(CMakeFindDependencyMacro)
find_dependency(LibXml2)

include(${CMAKE_CURRENT_LIST_DIR}/HalvaneTargets.cmake)

# A component that an installation has comes with a file of its own targets.
foreach(component IN LISTS Halvane_FIND_COMPONENTS)
    set(targets ${CMAKE_CURRENT_LIST_DIR}/Halvane-${component}.cmake)
    if(EXISTS ${targets})
        include(${targets})
        set(Halvane_${component}_FOUND TRUE)
    else()
        set(Halvane_${component}_FOUND FALSE)
        if(Halvane_FIND_REQUIRED_${component})
            set(Halvane_FOUND FALSE)
            string(APPEND Halvane_NOT_FOUND_MESSAGE "This installation has no component ${component}. ")
        endif()
    endif()
endforeach()
