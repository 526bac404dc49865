# What every part of the project compiles against: the client's headers and the platform's.
add_library(halvane_headers INTERFACE)
target_compile_features(halvane_headers INTERFACE cxx_std_20)
target_include_directories(halvane_headers INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/platform>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/halvane/platform>)
set_target_properties(halvane_headers PROPERTIES EXPORT_NAME headers)

# halvane_add_platform_library(<name> <source>...) makes the target halvane_<name>.
# These are shared libraries because the client and Halvane must see the same state in them.
function(halvane_add_platform_library name)
    add_library(halvane_${name} SHARED ${ARGN})
    target_compile_definitions(halvane_${name} PRIVATE HALVANE_BUILDING_PLATFORM)
    target_link_libraries(halvane_${name} PUBLIC halvane_headers PRIVATE Threads::Threads)
    set_target_properties(halvane_${name} PROPERTIES EXPORT_NAME ${name})
endfunction()
