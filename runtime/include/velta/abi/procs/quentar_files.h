// QUENTAR's file service: choosing a file, and reading and writing one in place.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::quentar {

// A file opened by s_File_OpenCreate_.
class IQuentarFile {
public:
    // The file's length in bytes.
    virtual int64_t Size() = 0;
    // Moves to the byte position; the new position, or -1 when it cannot.
    virtual int64_t Seek(int64_t position) = 0;
    // Closes the file and frees the object.
    virtual void Release() = 0;

protected:
    ~IQuentarFile() = default;
};

// Operations of s_File_Proc_: read and write `length` bytes at the position (answering how many),
// and end the file after `length` bytes (1 when done).
enum FileOperation : int { kFileRead = 6, kFileWrite = 7, kFileSetEnd = 8 };

// The user chooses a file: its path into `path` (at most `length` bytes and a terminator, cut at a
// whole character); non-zero when a file was chosen.
VELTA_PROCEDURE(QUENTAR, s_File_Select_, int(char* path, int reserved, int length, int mode, int text));
// Opens an existing file for reading and writing; null when it cannot be opened.
VELTA_PROCEDURE(QUENTAR, s_File_OpenCreate_, IQuentarFile*(const char* path, uint32_t flags, int reserved));
VELTA_PROCEDURE(QUENTAR, s_File_Proc_, int64_t(IQuentarFile* file, int operation, void* buffer, int64_t length));

}  // namespace velta::decl::quentar
