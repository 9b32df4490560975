#include "a/thing.h"
