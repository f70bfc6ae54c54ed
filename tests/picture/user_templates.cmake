# The user's own templates: pinyin search and names without a window, then the folder, the
# list, its menu and 保存为模板… through the real handlers on a real main window.
qc_add_test(template_search_tests ${CMAKE_CURRENT_LIST_DIR}/template_search_test.cpp)
target_link_libraries(template_search_tests PRIVATE quipcanvas_picture)

find_package(Qt6 REQUIRED COMPONENTS Test)
qc_add_test(user_template_tests
    ${CMAKE_CURRENT_LIST_DIR}/user_templates_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/formats/gif_builder.cpp
)
target_include_directories(user_template_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(user_template_tests PRIVATE quipcanvas_gui Qt6::Test)
