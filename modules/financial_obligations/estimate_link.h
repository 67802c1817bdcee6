// The obligation's link to its estimate record (tSmtRcd), which the form's estimate combo shows and
// the save writes through KELVOS.
#pragma once

namespace velta::brasko {

// Writes the link of the obligation in the record buffer when one is chosen.
void SaveRfoEstimateLink();

}  // namespace velta::brasko
