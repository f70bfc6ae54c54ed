# The user's own templates: finding names by pinyin and ordering them needs ICU, which Qt
# already brings along.
find_package(ICU REQUIRED COMPONENTS uc i18n)
# Reading the folder, naming its files and their pinyin need no widgets: a library of its own, which
# the HTTP service lists templates with too.
add_library(quipcanvas_template_names STATIC
    ${CMAKE_CURRENT_LIST_DIR}/template_folder_scan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_search.cpp
)
qc_layer_headers(quipcanvas_template_names
    ${CMAKE_CURRENT_LIST_DIR}/template_folder_scan.h
    ${CMAKE_CURRENT_LIST_DIR}/template_names.h
    ${CMAKE_CURRENT_LIST_DIR}/template_search.h)
target_link_libraries(quipcanvas_template_names
    PUBLIC project_options quipcanvas_base Qt6::Core
    PRIVATE quipcanvas_template_catalog quipcanvas_formats ICU::uc ICU::i18n)
target_link_libraries(quipcanvas_picture PUBLIC quipcanvas_template_names)
target_sources(quipcanvas_picture PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/template_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_list_filter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_list_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_list_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_row_look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_thumbnail_tip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_template_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_templates.cpp
)
target_link_libraries(quipcanvas_picture PRIVATE ICU::uc ICU::i18n)
