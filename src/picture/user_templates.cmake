# The user's own templates: finding names by pinyin and ordering them needs ICU, which Qt
# already brings along.
find_package(ICU REQUIRED COMPONENTS uc i18n)
target_sources(quipcanvas_picture PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/template_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_folder_scan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_list_filter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_list_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_list_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_row_look.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_thumbnail_tip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_template_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/user_templates.cpp
)
target_link_libraries(quipcanvas_picture PRIVATE ICU::uc ICU::i18n)
