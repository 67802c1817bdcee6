// The statements that fetch a tree level's elements from its analytics reference, chosen by the
// receiver kind: the plain statement and the one limited to what the user may use under an access
// type. Every statement returns pTyp (1 element, 2 group), pRcd, pOwn, pCd, pNm and, for the
// cash-flow articles and custom dictionaries, pBDK. The used-analytics join, where asked for, narrows
// the elements only; groups are always listed whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velta::budget {

// What besides the kind and the structure decides a text.
struct SourceOptions {
    bool usedAnalyticsOnly = false;
    uint8_t dictionaryLanguage = 1;  // fund codes: 1 the first language, else the second
    uint32_t serverType = 1;         // 2 Oracle, else Microsoft SQL Server
};

// Custom dictionaries: a kind above this reads dictionary kind + kCustomDictionaryBase.
constexpr uint16_t kCustomKindFloor = 1000;
constexpr uint32_t kCustomDictionaryBase = 99000;

// The join that keeps the elements the structure's analytic cards use for receivers of the kind.
std::string UsedAnalyticsSql(uint32_t structure, uint16_t kind, std::string_view keyColumn);
// The element is granted under the access type to the user (:pUsr) or to a role held in the firm (:pFrm).
std::string AccessPredicate(int32_t accessType, std::string_view keyColumn);
// The plain statement of the kind; empty for a kind without a reference.
std::string ReferenceSourceSql(uint16_t kind, uint32_t structure, const SourceOptions& options);
// The statement limited by the access type (elements only); empty for a kind without a reference.
// Contracts apply their journal and responsibility-centre filter whatever the type.
std::string AccessSourceSql(uint16_t kind, uint32_t structure, int32_t accessType, const SourceOptions& options);
// The access type of the kind in a normal (view mode 2) or read-only (view mode 1) opening.
std::optional<int32_t> AccessTypeOf(uint16_t kind, int viewMode);
// "qSprAcc": the count of the user's access objects of the type (in the custom dictionary of the
// kind for types 5 and 9 with a kind).
std::string AccessObjectsCountSql(int32_t accessType, uint16_t kind);
// Whether AccessObjectsCountSql binds :SprF_CdSpr.
bool AccessCountJoinsDictionary(int32_t accessType, uint16_t kind);

}  // namespace velta::budget
