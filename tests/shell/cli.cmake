# The quipcanvas-cli tests run the built program itself; its option parser is also linked in.
target_sources(shell_tests PRIVATE cli_test.cpp cli_usage_test.cpp cli_render_options_test.cpp)
target_link_libraries(shell_tests PRIVATE quipcanvas_cli_render)
set_source_files_properties(cli_test.cpp TARGET_DIRECTORY shell_tests PROPERTIES
    COMPILE_DEFINITIONS "QC_CLI=\"$<TARGET_FILE:quipcanvas-cli>\"")
add_dependencies(shell_tests quipcanvas-cli)

# `render` draws without a window: the command line must not load Qt Widgets at all.
add_test(NAME cli_loads_no_widgets
    COMMAND sh -c "ldd \"$0\" | grep -i widgets && exit 1; exit 0" $<TARGET_FILE:quipcanvas-cli>)
