include(CMakePackageConfigHelpers)

set(libraries halvane halvane_logging halvane_coreutils halvane_tessaline)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Halvane)

set_target_properties(${libraries} PROPERTIES
    INSTALL_RPATH "$ORIGIN" VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
install(TARGETS ${libraries} halvane_headers EXPORT HalvaneTargets)
install(DIRECTORY include/halvane TYPE INCLUDE)
install(DIRECTORY platform/logging platform/coreutils platform/tessaline
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/halvane/platform FILES_MATCHING PATTERN "*.h")

install(EXPORT HalvaneTargets NAMESPACE Halvane:: DESTINATION ${package_dir})
write_basic_package_version_file(HalvaneConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/HalvaneConfig.cmake ${PROJECT_BINARY_DIR}/HalvaneConfigVersion.cmake
    DESTINATION ${package_dir})
