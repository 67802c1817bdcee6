// Procedures of the host's service module QUENTAR.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/forms.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::quentar {

// A name list entry holds up to kSysNameChars characters: a place takes 4 bytes each plus the terminator.
constexpr size_t kSysNameChars = 51;
constexpr size_t kSysNameBytes = TextBytes(kSysNameChars);

// Writes entry `number` of the system name list `group` into `place`; answers 1, or 0 and an empty
// place when there is no such entry.
VELTA_PROCEDURE(QUENTAR, s_SysReadNm_, int(uint32_t group, int number, char* place, int reserved));
// The language the name lists answer in (2 Ukrainian, else Russian), the user's until set: kept,
// set and given back.
VELTA_PROCEDURE(QUENTAR, s_StoreLngSpr_, int());
VELTA_PROCEDURE(QUENTAR, s_SetLngSpr_, int(int language));
VELTA_PROCEDURE(QUENTAR, s_RestLngSpr_, int());

// List objects: the owner keeps the header, the host keeps copies of the elements.
struct ListObject {
    uint16_t count = 0;        // elements in the list
    void* elements = nullptr;  // the host's; null until the list is created
};
// Orders two elements: negative, 0 or positive.
using ListCompare = int (*)(const void* a, const void* b);

VELTA_PROCEDURE(QUENTAR, s_ListObject_CreateGroup_, int(ListObject* list, int groupSize, uint32_t elementSize));
VELTA_PROCEDURE(QUENTAR, s_ListObject_Add_, int(ListObject* list, const void* element));
VELTA_PROCEDURE(QUENTAR, s_ListObject_AddSort_, int(ListObject* list, const void* element, ListCompare compare));
VELTA_PROCEDURE(QUENTAR, s_ListObject_Sort_, int(ListObject* list, ListCompare compare));
// The element at a 0-based position, or null.
VELTA_PROCEDURE(QUENTAR, s_ListObject_Item_, void*(ListObject* list, uint32_t index));
VELTA_PROCEDURE(QUENTAR, s_ListObject_Delete_, int(ListObject* list, void* element));
VELTA_PROCEDURE(QUENTAR, s_ListObject_Repack_, int(ListObject* list));
VELTA_PROCEDURE(QUENTAR, s_ListObject_Destroy_, int(ListObject* list));

// Task states: a module's saved state per user and task, read when its window starts and written
// back when it ends (under the task code of SystemInfo), or loaded (save 0) and saved (save 1)
// under a given user and task. Answer 1; a state never saved reads as it was given.
VELTA_PROCEDURE(QUENTAR, s_InitModule_, int(void* state, uint32_t size, int reserved1, int reserved2));
VELTA_PROCEDURE(QUENTAR, s_TermModule_, int(void* state, uint32_t size, int reserved));
VELTA_PROCEDURE(QUENTAR, s_LoadSaveTaskStt_,
                int(int save, int kind, uint32_t user, uint32_t task, void* state, uint32_t size));
// The report parameter record of the running print job; its first byte selects the job.
constexpr size_t kReportCargoSize = 1024;
VELTA_PROCEDURE(QUENTAR, s_GetRepCargo_, uint8_t*());
// The report engine: a report template opened by name ("QZSRV:REP\" names the host's report
// folder), whose memory fields the environment's field lookup answers first while it is open.
// Non-zero when the template opened.
constexpr size_t kReportNameBytes = 67;
VELTA_PROCEDURE(QUENTAR, s_OpenReport_, int(const char* name));
// Prints the detail band of that code with the memory fields' current values.
VELTA_PROCEDURE(QUENTAR, s_Detail_, int(int band));
// Non-zero when the open template has a detail band of that code.
VELTA_PROCEDURE(QUENTAR, s_Report_CheckDetail_, int(int band));
// Non-zero when the user asked to stop the report.
VELTA_PROCEDURE(QUENTAR, s_CheckRepBreak_, int());
VELTA_PROCEDURE(QUENTAR, s_CloseReport_, int(int reserved));
// The screen form the next printouts of the window take.
VELTA_PROCEDURE(QUENTAR, s_SetScreenForm_, int(int form));

// Resource runs: a module starts one with its two resource flag sets before running host
// resources (scripts, postings) and ends it after.
VELTA_PROCEDURE(QUENTAR, s_PrgResSTS_RunInit_, int(uint32_t* first, uint32_t* second));
VELTA_PROCEDURE(QUENTAR, s_PrgResSTS_RunTerm_, int());

// Record marks: numbered sets of marked records, a record named by its table and its bookmark.
// s_MarkRecord_ marks (mark 1) or unmarks (0) the table's current record; 0 without one.
VELTA_PROCEDURE(QUENTAR, s_MarkRecord_, int(uint32_t markers, TableDescr* table, int mark, int reserved));
VELTA_PROCEDURE(QUENTAR, s_SizeMarker_, int(uint32_t markers, int reserved));
VELTA_PROCEDURE(QUENTAR, s_ClearMarks_, int(uint32_t markers));
// Marks (mark 1) or unmarks (0) the records numbered first to last, of no table; the server's list of
// a set holds the station's record numbers put to it, which other stations read. Mark 2 toggles one
// record: first is its row's bookmark in the caller's list, last its number, which the set keeps.
VELTA_PROCEDURE(QUENTAR, s_MarkRecordAbs_, int(uint32_t markers, int32_t first, int32_t last, int mark));
// 1 when the record of that number (of no table) is marked in the set.
VELTA_PROCEDURE(QUENTAR, s_IsRecordMarked_, int(uint32_t markers, int32_t record));
VELTA_PROCEDURE(QUENTAR, s_PutMarkedRecordsToServer_, int(uint32_t markers));
VELTA_PROCEDURE(QUENTAR, s_DeleteMarkedRecordsFromServer_, int(uint32_t markers));
// The marks of a set in order: 1 and the bookmark of the first (next) marked record, 0 after the last.
VELTA_PROCEDURE(QUENTAR, s_GetFirstMark_, int(uint32_t markers, int64_t* bookmark));
VELTA_PROCEDURE(QUENTAR, s_GetNextMark_, int(uint32_t markers, int64_t* bookmark));
// Marks by record number: non-zero when the number is marked in the set; the set's first marked
// number into the cell (non-zero when there is one); then the next one after it.
VELTA_PROCEDURE(QUENTAR, s_IsRecordMarkedRcd_, uint8_t(uint32_t markers, int32_t record));
VELTA_PROCEDURE(QUENTAR, s_GetFirstMarkRcd_, uint8_t(uint32_t markers, int32_t* record));
VELTA_PROCEDURE(QUENTAR, s_GetNextMarkRcd_, uint8_t(uint32_t markers, int32_t* record));

// Posting templates: a field section of a kind, filled from a field dictionary file of the
// resources (docs/posting-fields.md).
VELTA_PROCEDURE(QUENTAR, s_PrgSet_AddFldSectionSpr_, int(int kind, int reserved));
VELTA_PROCEDURE(QUENTAR, s_PrgSet_LoadFldPic_, int(int section, const char* file, int reserved1, int reserved2));

// The document service runs documents through a fixed phase protocol (docs/document-service.md);
// a document may open another while its own form runs, and the inner one ends before the outer.
enum DocMode : int32_t { kDocView = 0, kDocNew = 1, kDocEdit = 2, kDocCopy = 3, kDocDelete = 4 };
enum DocPhase : int {
    kPhaseLocate = 0,
    kPhaseLoad = 1,
    kPhaseSave = 2,
    kPhaseDelete = 3,
    kPhasePrepare = 4,
    kPhaseAfterSave = 5,
    kPhaseValidate = 6,
    kPhaseDiscard = 11,
    kPhaseCopy = 17,
    kPhaseFollow = 18
};
struct DocRequest {
    int32_t mode = kDocView;
    int32_t docCode = 0;
};
// Answers 1 to go on, 0 to refuse.
using DocCallback = int (*)(int phase, uint32_t record);

// callerKey names the document in `data`, the data set it is shown in; `own` is the document's
// own table when `data` is the caller's data set (with a current record), else null. 0 while the
// same request block is open already.
VELTA_PROCEDURE(QUENTAR, s_InitDoc_,
                int(DocRequest* request, int* saved, DocCallback callback, MeroBFrame* frame, FormHandler handler,
                    uint32_t record, MeroFD* callerKey, TableDescr* data, TableDescr* own));
// 1 when the document was saved (or deleted), 0 when not or refused.
VELTA_PROCEDURE(QUENTAR, s_ProcessDoc_, int());
VELTA_PROCEDURE(QUENTAR, s_TermDoc_, int());
// Names the document the service locates: the record number of the given kind (2: a 32-bit
// number) into storage; 1 for a record, 0 for none (number 0).
VELTA_PROCEDURE(QUENTAR, s_DocLocalizator_, int(int32_t record, int kind, void* storage));
// Saves the document whose form runs (validate, then save) and leaves its form open: 1 when it is
// saved, or stored already in view mode; 0 without one or when a phase refused.
VELTA_PROCEDURE(QUENTAR, s_DocCurSave_, int());

// The file service: choosing a file, and reading and writing one in place.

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
// 1 when the path names an existing folder.
VELTA_PROCEDURE(QUENTAR, s_Dir_Exist_, int(const char* path));
// Creates the folder (its parent must exist); 1 when it was created.
VELTA_PROCEDURE(QUENTAR, s_Dir_Create_, int(const char* path));

// A path's parts, each place holding kPathPartBytes: the directory (with its last separator cut),
// the name without extension and the extension without its dot; 1, or 0 for a null path.
constexpr size_t kPathPartBytes = TextBytes(255);
VELTA_PROCEDURE(QUENTAR, s_File_PathSplit_, int(const char* path, char* directory, char* name, char* extension));
// The path of a directory, a name and an extension (any may be empty) into `path` of
// kPathPartBytes, cut at a whole character; 1, or 0 for a null place.
VELTA_PROCEDURE(QUENTAR, s_File_PathMerge_,
                int(char* path, const char* directory, const char* name, const char* extension));

// The user picks an entry of a free dictionary: its text goes into the text field, cut to `chars`
// characters and the field's width; non-zero when one was picked, else the field is left as it was.
VELTA_PROCEDURE(QUENTAR, s_SprF_Select_,
                int(int dictionary, int reserved1, int reserved2, int reserved3, int reserved4, MeroFD* field,
                    int chars));

// Whether the record of that bookmark is marked; non-zero when it is.
VELTA_PROCEDURE(QUENTAR, s_IsRecordMarkedAbs_, uint8_t(uint32_t markers, int64_t bookmark));
// Marks every record of the base (within its restrictions) by its record number, the 4-byte field
// given; the base's record buffer is kept. 1 when the base was read.
VELTA_PROCEDURE(QUENTAR, s_MarkAllRecordsRcd_, int(uint32_t markers, TableDescr* table, const MeroFD* recordField));
// A grid's mark command (the eight arguments the grid hands over).
VELTA_PROCEDURE(QUENTAR, s_ProcMark_,
                int(uint32_t markers, TableDescr* table, int command, intptr_t data, int a5, int a6, int a7, int a8));
// The group calculation of the script engine around a run of records.
VELTA_PROCEDURE(QUENTAR, XScript_GrpCalcBeg_, int());
VELTA_PROCEDURE(QUENTAR, XScript_GrpCalcEnd_, int());

}  // namespace velta::decl::quentar
