# Paste, data drops and the picture area's menu, through the real handlers on a real main window.
find_package(Qt6 REQUIRED COMPONENTS Test)
qc_add_test(paste_tests
    picture_paste_test.cpp
    picture_menu_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/formats/gif_builder.cpp
)
target_include_directories(paste_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(paste_tests PRIVATE quipcanvas_gui Qt6::Test)
