#include "card_fields.h"

#include <cstring>

#include "table_definition.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

struct CardValues {
    char ouName[TextBytes(100)];            // sRubD_OuNm
    uint16_t commitmentDate;                // sRub_DcDate
    int32_t counterparty;                   // sRub_KAgRcdF
    char counterpartyCode[TextBytes(20)];   // sRub_KAgCdF
    char counterpartyName[TextBytes(100)];  // sRub_KAgNm
    char counterpartyEgr[TextBytes(20)];    // sRub_KAgEg
    char bankCode[TextBytes(20)];           // sRub_FinBnkCd
    char bankName[TextBytes(100)];          // sRub_FinBnkNm
    char account[TextBytes(30)];            // sRub_FinShtNm
};
CardValues g_card;

MeroFD g_fields[] = {
    ob::TextField("sRubD_OuNm", nullptr, g_card.ouName),
    ob::StoredField("sRub_DcDate", nullptr, &g_card.commitmentDate, ob::kDate),
    ob::StoredField("sRub_KAgRcdF", nullptr, &g_card.counterparty, ob::kInt32),
    ob::TextField("sRub_KAgCdF", nullptr, g_card.counterpartyCode),
    ob::TextField("sRub_KAgNm", nullptr, g_card.counterpartyName),
    ob::TextField("sRub_KAgEg", nullptr, g_card.counterpartyEgr),
    ob::TextField("sRub_FinBnkCd", nullptr, g_card.bankCode),
    ob::TextField("sRub_FinBnkNm", nullptr, g_card.bankName),
    ob::TextField("sRub_FinShtNm", nullptr, g_card.account),
};

}  // namespace

MeroFD* CardField(const char* name) {
    for (MeroFD& field : g_fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

}  // namespace velta::brasko
