// The prompt a desktop program uses: the scripted one when a test asks for it, else message boxes.
#pragma once

#include <memory>

#include "IPrompt.h"

/// CScriptedPrompt::FromEnvironment() when its variable is set, otherwise a CWxMessagePrompt
/// titled with the running executable's file name.
std::unique_ptr<IPrompt> MakeProgramPrompt();
