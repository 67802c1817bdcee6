// The DBA credentials of a load that may read them from the credentials file "velta_broker.ini"
// beside the DSN file ([SRV1] "DbaUserInfo": user, ";", and the password plain or scrambled).
#pragma once

#include <string>

namespace velta::penrook {

// The caller's buffers hold 260 bytes each. With a user in its buffer, the working state takes it
// and the password (made plain when scrambled). Without one, a "DbaUserInfo" of the file fills both
// buffers (the password plain) and the working state takes them.
void TakeBrokerCredentials(const std::string& dsnFile, char* user, char* password);

}  // namespace velta::penrook
