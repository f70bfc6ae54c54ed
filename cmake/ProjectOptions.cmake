# One target that carries the language standard, warnings and sanitizer switches for every
# target of the project.
add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(project_options INTERFACE -Wall -Wextra)
# CI builds with QC_WERROR so a new warning fails the run instead of scrolling past.
option(QC_WERROR "Treat compiler warnings as errors" OFF)
if(QC_WERROR)
    target_compile_options(project_options INTERFACE -Werror)
endif()

if(QC_SANITIZE OR QC_FUZZ)
    target_compile_options(project_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()
if(QC_FUZZ)
    target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()
