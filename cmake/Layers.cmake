# Each library of the program sees the headers of the libraries it links and no others. Sources
# include by "subsystem/file.h" from src/, but src/ itself is on no include path: a library's own
# headers are linked into build/layers/<library>/ under the same relative paths, and that folder
# is the library's include directory. An include of a library that is not linked then fails to
# compile ("No such file or directory"); tests/layers checks that it does.
function(qc_layer_headers target)
    set(root ${PROJECT_BINARY_DIR}/layers/${target})
    # Made afresh on every configure, so a header renamed or removed disappears here too.
    file(REMOVE_RECURSE ${root})
    foreach(header IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
            OUTPUT_VARIABLE source)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src
            OUTPUT_VARIABLE relative)
        cmake_path(GET relative PARENT_PATH folder)
        file(MAKE_DIRECTORY ${root}/${folder})
        file(CREATE_LINK ${source} ${root}/${relative} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# A library of one subsystem: the sources given, the headers of its folder (added or removed
# ones are picked up at the next build) and the project's options.
function(qc_add_layer target)
    add_library(${target} STATIC ${ARGN})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    qc_layer_headers(${target} ${headers})
    target_link_libraries(${target} PUBLIC project_options)
endfunction()
