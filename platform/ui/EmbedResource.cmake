# albavista_embed_file(TARGET SYMBOL FILE): compiles FILE's bytes into TARGET. The generated
# header "<SYMBOL>.h" declares `std::string_view SYMBOL()`, which returns them. The bytes are
# taken with the assembler's .incbin, so even a large payload costs no compile time, and the
# object is rebuilt whenever FILE changes (FILE may be the output of a custom command).
function(albavista_embed_file target symbol file)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
    set(source "${dir}/${symbol}.cpp")
    set(header "${dir}/${symbol}.h")
    file(CONFIGURE OUTPUT "${header}" CONTENT
"// Generated: the bytes of @file@, compiled into the program.
#pragma once

#include <string_view>

/// The embedded bytes of @file@.
std::string_view @symbol@();
" @ONLY)
    file(CONFIGURE OUTPUT "${source}" CONTENT
"// Generated: the bytes of @file@, compiled into the program.
#include \"@symbol@.h\"

#include <cstddef>

__asm__(
    \".section .rodata\\n\"
    \".balign 16\\n\"
    \".local albavista_embedded_@symbol@_begin\\n\"
    \"albavista_embedded_@symbol@_begin:\\n\"
    \".incbin \\\"@file@\\\"\\n\"
    \".local albavista_embedded_@symbol@_end\\n\"
    \"albavista_embedded_@symbol@_end:\\n\"
    \".byte 0\\n\"
    \".previous\\n\");

extern \"C\" const char albavista_embedded_@symbol@_begin[];
extern \"C\" const char albavista_embedded_@symbol@_end[];

std::string_view @symbol@() {
    return std::string_view(albavista_embedded_@symbol@_begin,
                            static_cast<std::size_t>(albavista_embedded_@symbol@_end - albavista_embedded_@symbol@_begin));
}
" @ONLY)
    target_sources(${target} PRIVATE "${source}")
    target_include_directories(${target} PUBLIC "${dir}")
    set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${file}")
endfunction()
