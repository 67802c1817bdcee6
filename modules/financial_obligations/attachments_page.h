// The attachments page of the obligation form (page 8110), served by BRISEL's attachment interface
// while the form is open.
#pragma once

#include <cstdint>

namespace velta::brasko {

// At the form's opening: binds the attachment interface to the obligation and shows the page, or
// hides the page when BRISEL offers no interface. The argument is the opening event's.
void OpenRfoAttachments(intptr_t argument);
// At the form's closing: releases the interface; changes not saved are forgotten.
void ReleaseRfoAttachments();
// At the save: the attachments are written for the obligation and shown anew.
void SaveRfoAttachments();
// The first handler of every event of the form; 1 when the page consumed it.
int AttachPageProc(int event, intptr_t argument);

}  // namespace velta::brasko
