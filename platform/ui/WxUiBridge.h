// The UI bridge over wxWidgets' event loop.
#pragma once

#include <memory>

#include "UiBridge.h"

/// A bridge whose calls run through the application object's CallAfter. Make it on the UI thread
/// once the wxApp exists. Calls queued when the application ends are dropped, releasing their
/// workers.
std::shared_ptr<CUiBridge> MakeWxUiBridge();
