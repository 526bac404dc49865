#pragma once

/// \def HALVANE_API
/// Marks what the library defines and exports. Everything else in it is hidden.
///
/// \def HALVANE_INTERFACE
/// Marks an interface whose members are all inline. The library exports them, but nobody has to
/// import them, which is why the framework can use these interfaces without linking the library.
///
/// \def HALVANE_PLATFORM_API
/// Marks what one of the platform's libraries defines and exports.

#if defined(_WIN32)
#if defined(HALVANE_BUILDING_LIBRARY)
#define HALVANE_API __declspec(dllexport)
#define HALVANE_INTERFACE __declspec(dllexport)
#else
#define HALVANE_API __declspec(dllimport)
#define HALVANE_INTERFACE
#endif
#if defined(HALVANE_BUILDING_PLATFORM)
#define HALVANE_PLATFORM_API __declspec(dllexport)
#else
#define HALVANE_PLATFORM_API
#endif
#else
#define HALVANE_API __attribute__((visibility("default")))
#define HALVANE_INTERFACE HALVANE_API
#define HALVANE_PLATFORM_API HALVANE_API
#endif
