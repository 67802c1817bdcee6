// GRIBAL's article dictionary (host table SprSpp), as far as document modules rely on it: the code
// and name of an article.
#pragma once

namespace velta::host {

class Host;

void RegisterArticleDictionary(Host& host);

}  // namespace velta::host
