// The caller's source file as every report names it: the base name, never the build path.
#pragma once

#define VELTA_SOURCE_FILE __FILE_NAME__
