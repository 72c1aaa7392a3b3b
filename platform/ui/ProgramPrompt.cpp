// Chooses the program's prompt once, at start.
#include "ProgramPrompt.h"

#include <errno.h>

#include "ScriptedPrompt.h"
#include "WxMessagePrompt.h"

std::unique_ptr<IPrompt> MakeProgramPrompt() {
    if (auto scripted = CScriptedPrompt::FromEnvironment()) return scripted;
    // Message boxes carry the executable's name; its folder and extension play no part.
    std::string name = program_invocation_short_name;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return std::make_unique<CWxMessagePrompt>(name);
}
