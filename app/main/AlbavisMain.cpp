// albavis: the gallery application's entry point.
#include "GalleryApp.h"

wxIMPLEMENT_APP(CGalleryApp);
