# quipcanvas-cli: info, decode and render for scripts and tests, without a window.
# Its usage texts are one library, so the program and the man page below share them.
add_library(quipcanvas_cli_usage STATIC cli_usage.cpp)
target_include_directories(quipcanvas_cli_usage PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quipcanvas_cli_usage PUBLIC project_options)

# `render` draws on the program's own window; the tests link it too, so it is compiled once.
add_library(quipcanvas_cli_render STATIC cli_render.cpp cli_render_gif.cpp cli_gif_options.cpp
    cli_edge_caption.cpp)
target_link_libraries(quipcanvas_cli_render PUBLIC quipcanvas_gui quipcanvas_cli_usage)

add_executable(quipcanvas-cli cli_main.cpp)
target_link_libraries(quipcanvas-cli PRIVATE quipcanvas_cli_render)
install(TARGETS quipcanvas-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Writes the man page from the same texts (see packaging/).
add_executable(cli_man_page cli_man_page.cpp)
target_link_libraries(cli_man_page PRIVATE quipcanvas_cli_usage)
