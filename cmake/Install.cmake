include(CMakePackageConfigHelpers)

set(libraries halvane halvane_logging halvane_coreutils halvane_tessaline)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Halvane)
set(platform_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/halvane/platform)

set_target_properties(${libraries} PROPERTIES
    INSTALL_RPATH "$ORIGIN" VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
install(TARGETS ${libraries} halvane_headers EXPORT HalvaneTargets)
# The headers, and beside them the contract that a client's page keeps.
install(DIRECTORY include/halvane TYPE INCLUDE)
install(DIRECTORY platform/logging platform/coreutils platform/tessaline
    DESTINATION ${platform_include_dir} FILES_MATCHING PATTERN "*.h")
install(EXPORT HalvaneTargets NAMESPACE Halvane:: DESTINATION ${package_dir})

# The component "inmemory": the framework's services held in memory, for a client's first steps and its
# tests. A static library, which takes the notifiers from the shared one.
target_link_libraries(halvane_inmemory INTERFACE $<INSTALL_INTERFACE:Halvane::halvane>)
set_target_properties(halvane_inmemory PROPERTIES EXPORT_NAME inmemory)
install(TARGETS halvane_inmemory EXPORT HalvaneInMemoryTargets COMPONENT inmemory)
install(DIRECTORY platform/inmemory DESTINATION ${platform_include_dir} COMPONENT inmemory
    FILES_MATCHING PATTERN "*.h")
install(EXPORT HalvaneInMemoryTargets NAMESPACE Halvane:: DESTINATION ${package_dir} COMPONENT inmemory
    FILE Halvane-inmemory.cmake)

write_basic_package_version_file(HalvaneConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/HalvaneConfig.cmake ${PROJECT_BINARY_DIR}/HalvaneConfigVersion.cmake
    DESTINATION ${package_dir})
