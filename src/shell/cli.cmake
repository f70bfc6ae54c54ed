# quipcanvas-cli: info, decode and render for scripts and tests, without a window.
# Its usage texts are one library, so the program and the man page below share them.
add_library(quipcanvas_cli_usage STATIC cli_usage.cpp)
qc_layer_headers(quipcanvas_cli_usage cli_usage.h)
target_link_libraries(quipcanvas_cli_usage PUBLIC project_options)

# `render` builds the meme the window would show and draws it with the window's renderer, without
# a window: Qt Gui only (the templates come in with assets/). It sees the window's start values
# (header-only), never the shell's widgets.
# The meme itself is built by quipcanvas_render, which `serve` shares.
add_library(quipcanvas_cli_render STATIC
    cli_application.cpp
    cli_clip_picture.cpp
    cli_render.cpp
    cli_render_gif.cpp
    cli_serve.cpp
)
qc_layer_headers(quipcanvas_cli_render cli_application.h cli_clip_picture.h cli_numbers.h cli_render.h
    cli_render_gif.h cli_serve.h)
target_link_libraries(quipcanvas_cli_render
    PUBLIC quipcanvas_cli_usage quipcanvas_render quipcanvas_meme quipcanvas_base
    PRIVATE quipcanvas_serve quipcanvas_export quipcanvas_template_catalog quipcanvas_formats
            quipcanvas_convert quipcanvas_base_qt quipcanvas_clip_opening)

add_executable(quipcanvas-cli cli_main.cpp)
target_link_libraries(quipcanvas-cli PRIVATE quipcanvas_cli_render quipcanvas_base
    quipcanvas_formats quipcanvas_clip_opening quipcanvas_export)
# `info` reads clips through the video plugin, which must be built beside it.
add_dependencies(quipcanvas-cli quipcanvas_video_plugin)
install(TARGETS quipcanvas-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Writes the man page from the same texts (see packaging/).
add_executable(cli_man_page cli_man_page.cpp)
target_link_libraries(cli_man_page PRIVATE quipcanvas_cli_usage)
