// Until the estimate list's statement is here, no document counts as posted for the header forms.
#include "posted_documents.h"

namespace velta::estimates {

int32_t FindPostedEstimateOrg() { return 0; }
int32_t FindPostedChangeOrg() { return 0; }

}  // namespace velta::estimates
