# Stages the page templates (scripts, style sheets, pictures) and the stock clip picture into the
# program folder's html/. Included by html/CMakeLists.txt, which adds ALBAVISTA_TEMPLATE_OUTPUTS
# to its target. The video player of each template's a/ is built and staged by player/.

set(ALBAVISTA_TEMPLATE_NAMES "blue left" "orange left")
set(ALBAVISTA_TEMPLATE_OUTPUTS "")
set(_template_source "${CMAKE_CURRENT_LIST_DIR}")
set(_template_target "${ALBAVISTA_PROGRAM_DIR}/html")

foreach(_template IN LISTS ALBAVISTA_TEMPLATE_NAMES)
    # Both templates carry the same two scripts; only the style sheet and the preview differ.
    foreach(_script htmltpl.js script.js)
        albavista_utf16_file("${_template_source}/template-common/${_script}"
                             "${_template_target}/${_template}/a/${_script}")
        list(APPEND ALBAVISTA_TEMPLATE_OUTPUTS "${_template_target}/${_template}/a/${_script}")
    endforeach()
    albavista_utf16_file("${_template_source}/${_template}/a/style.css"
                         "${_template_target}/${_template}/a/style.css")
    albavista_copy_file("${_template_source}/${_template}/preview.jpg"
                        "${_template_target}/${_template}/preview.jpg")
    list(APPEND ALBAVISTA_TEMPLATE_OUTPUTS
        "${_template_target}/${_template}/a/style.css"
        "${_template_target}/${_template}/preview.jpg")
endforeach()

albavista_copy_file("${_template_source}/video.jpg" "${_template_target}/video.jpg")
list(APPEND ALBAVISTA_TEMPLATE_OUTPUTS "${_template_target}/video.jpg")
