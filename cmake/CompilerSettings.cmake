set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(
        -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion
        # A business object's typed addObserver hides the untyped one on purpose.
        -Wno-overloaded-virtual
        # Designated initialisers leave out the fields that keep their default.
        -Wno-missing-field-initializers
        # Log records name their source file relative to the repository.
        -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 sees an overlapping copy in `"text" + std::string` (GCC bug 105329).
    add_compile_options(-Wno-restrict)
endif()
