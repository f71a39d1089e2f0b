#include "platform/engine/gui/GUI.h"
