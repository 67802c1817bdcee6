// Procedures of the host's currency and counterparty module DEZORAV: sums in a currency's
// decimals, counterparties and their settlement accounts.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::dezorav {

// The target takes the currency's decimals (null: the national currency) and, when a source is
// given, its sum; non-zero on success.
VELTA_PROCEDURE(DEZORAV, f_GetValSm_, int(MeroFD* currency, MeroFD* target, const MeroFD* source));
// The source's sum, rounded to the currency's decimals, into the target; non-zero on success.
VELTA_PROCEDURE(DEZORAV, f_PutValSm_, int(MeroFD* currency, MeroFD* target, const MeroFD* source));
// The number of decimals of the currency's amounts.
VELTA_PROCEDURE(DEZORAV, f_GetAccMn_, int(uint8_t currency));
// A currency: mode 0 gives the short name and name of the code, mode 1 the code of the short name;
// non-zero when found.
VELTA_PROCEDURE(DEZORAV, f_FindVal_, int(uint8_t* currency, MeroFD* shortName, MeroFD* name, int mode));
// The currency's rate of a quotation type on a day (the latest quoted on or before it) into the
// rate field at its decimals; non-zero when a rate was found, else the field is left alone.
VELTA_PROCEDURE(DEZORAV, f_GetCurs_, int(const uint8_t* currency, int16_t quotationType, uint16_t date, MeroFD* rate));
// The id of the counterparty group of that code into *group; non-zero when found, else *group is
// left alone.
VELTA_PROCEDURE(DEZORAV, f_PtnGrp_Read_,
                int(int32_t* group, const char* code, int reserved3, int reserved4, int reserved5));
// The generic table-value service: writes a row of an open table from the caller's field buffers,
// the row whose key field holds the buffer's key (update) or a new row (insert); non-zero when written.
VELTA_PROCEDURE(DEZORAV, f_UpdTblValue_, int(TableDescr* table, MeroFD* key, int reserved3, int reserved4));
VELTA_PROCEDURE(DEZORAV, f_InsTblValue_, int(TableDescr* table));
// An operational setting by name (the one-byte "sUnoOp_..." values and the like): the site's row of
// SteParm in multi-site mode, else the firm's row of CrtParm, read as a number into *value, which
// is one byte for type kSettingByte; a missing row reads 0. Non-zero when a row was found.
constexpr int32_t kSettingByte = 17;
// The group of the estimate and organisation-network settings.
constexpr int32_t kNetworkSettings = 30;
VELTA_PROCEDURE(DEZORAV, f_Crt_GetParm_,
                int(int32_t group, void* reserved2, const char* name, int32_t type, int32_t reserved5, void* value,
                    void* reserved7));
// A text setting of the firm (the site's in multi-site mode) read into `value` of `size` bytes (cut
// there, terminator included) or stored from it; non-zero when a row was found or written.
constexpr int32_t kSettingText = 129;
VELTA_PROCEDURE(DEZORAV, f_Crt_GetParmEx_,
                int(int32_t group, int32_t reserved, const char* name, int32_t type, int32_t size, char* value));
VELTA_PROCEDURE(DEZORAV, f_Crt_PutParmEx_,
                int(int32_t group, int32_t reserved, const char* name, int32_t type, int32_t size, const char* value));
// Deletes the table's rows whose two key fields hold the fields' current values; 1 when the
// statement ran.
// The register of the own organisation's accounts, preset to the account (null: none).
VELTA_PROCEDURE(DEZORAV, f_Crt_Sch_Select_, int(const char* account));
VELTA_PROCEDURE(DEZORAV, f_DelTblValue_, int(TableDescr* table, MeroFD* first, MeroFD* second, int reserved));
// The currency combo's item procedure (KAVUNE f_cmbAddUsrCombo_) over the caller's currency code
// and the byte that goes with it: kComboShow puts the currency's name into the combo's control (1
// when the currency exists, else the name is emptied).
struct CurrencyComboBlock {
    uint8_t* currency;
    uint8_t* companion;
};
VELTA_PROCEDURE(DEZORAV, b_ValCurFinProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, CurrencyComboBlock* block));

constexpr size_t kRegistrationCodeChars = 15;  // a legal entity's registration code
constexpr size_t kPersonalCodeChars = 25;      // a person's tax number
constexpr size_t kAccountNumberChars = 30;

constexpr size_t kPartnerGroupCodeChars = 8;

// What f_Ptn_Read_ tells of a counterparty besides its code and name.
struct PartnerRecord {
    uint8_t legalEntity;  // selects the identification code: 1 the registration code, else the personal one
    char personalCode[TextBytes(kPersonalCodeChars)];
    char registrationCode[TextBytes(kRegistrationCodeChars)];
    char groupCode[TextBytes(kPartnerGroupCodeChars)];
    int32_t country;
    int32_t region;
    char fullName[TextBytes(255)];
};

// A counterparty's settlement account as f_Ptn_ReadSomething_ reads it.
struct PartnerAccountRecord {
    int32_t account;
    char number[TextBytes(kAccountNumberChars)];
    int16_t bank;                  // the bank that keeps the account
    char bankCode[TextBytes(12)];  // its code (MFO), by which f_FindBank_ finds it
};
// A bank as f_FindBank_'s kind kFindBankRecord fills it: the bank of the code in `code`.
struct BankRecord {
    char name[TextBytes(50)];
    char code[TextBytes(12)];
};

// Mode 0: the counterparty of that id; its code and name into the text fields (either may be
// null) and the rest into the record (may be null). Non-zero when found; nothing is written when not.
VELTA_PROCEDURE(DEZORAV, f_Ptn_Read_,
                int(int32_t* counterparty, MeroFD* code, MeroFD* name, int32_t mode, PartnerRecord* record));
// The counterparty's settlement account of that id into the record; non-zero when found.
VELTA_PROCEDURE(DEZORAV, f_Ptn_ReadSomething_,
                int(int32_t* counterparty, int32_t reserved2, int32_t* account, int32_t reserved4,
                    PartnerAccountRecord* record));

// The counterparty combo's item procedure (KAVUNE f_cmbAddUsrCombo_): the caller's counterparty
// id and its short code. kComboSelect offers the counterparties by id, kComboEdited and kComboShow
// put the code of the counterparty of that id into the code text (1 when it exists, else the code
// is emptied), kComboClear clears both.
constexpr size_t kPartnerCodeChars = 20;
struct PartnerComboBlock {
    int32_t* counterparty;
    char* code;  // kPartnerCodeChars characters
    uint8_t one;
};
VELTA_PROCEDURE(DEZORAV, b_PtnFinProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, PartnerComboBlock* block));

// The counterparty look-up of the organisation form (KAVUNE f_cmbAddUsrCombo_): the caller's
// counterparty id and its code (kPartnerCodeChars characters), the messages as b_PtnFinProc_'s.
struct PartnerLookupBlock {
    int32_t* counterparty;
    char* code;
};
VELTA_PROCEDURE(DEZORAV, b_cmbPtnProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, PartnerLookupBlock* block));

// The account combo's item procedure (KAVUNE f_cmbAddUsrCombo_) over the caller's counterparty, its
// account and the account's texts. kComboSelect offers the counterparty's accounts by id;
// kComboEdited and kComboShow put the number of the counterparty's account of that id and its bank's
// name and code into the texts (1 when it exists; else the account is none and the texts are
// emptied); kComboClear chooses none.
constexpr size_t kBankNameChars = 100;
constexpr size_t kBankCodeChars = 20;
struct AccountComboBlock {
    uint8_t mode;  // 1 in an obligation's form
    int32_t* counterparty;
    int32_t reserved;
    int32_t* account;
    char* number;    // kAccountNumberChars characters
    char* bankName;  // kBankNameChars characters
    char* bankCode;  // kBankCodeChars characters
    uint8_t last;
};
VELTA_PROCEDURE(DEZORAV, b_PtnShrFinProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, AccountComboBlock* block));

// The bank account of an accounting object (kind 1): its number into the caller's field.
struct BankAccountRequest {
    const int32_t* bankAccount;
    MeroFD* number;
};
VELTA_PROCEDURE(DEZORAV, f_Crt_FillStruct_, int(int kind, BankAccountRequest* request, int reserved));
// The code of a country (kind 1) or a region (kind 2) into the field; non-zero when found.
constexpr int kCountryCode = 1;
constexpr int kRegionCode = 2;
VELTA_PROCEDURE(DEZORAV, f_ReadCntNm_, int(int kind, int32_t* place, MeroFD* code));

// A new counterparty as f_Ptn_Write_ takes it: the code, "EXT", the kind, the name and, by the kind,
// the EDRPOU or the tax code; f_Ptn_Write_ puts the drawn id into `id`. The settlement account and
// the note travel with the record to the bank and account registration.
struct NewPartnerRecord {
    int32_t id;
    char code[TextBytes(30)];
    char source[TextBytes(3)];
    uint8_t legalEntity;  // 1 a legal entity, 0 a person
    char name[TextBytes(50)];
    char taxCode[TextBytes(24)];           // a person's
    char registrationCode[TextBytes(15)];  // a legal entity's EDRPOU
    char account[TextBytes(30)];
    char note[TextBytes(100)];
};
// A new bank as f_Bank_Write_ takes it.
struct NewBankRecord {
    char code[TextBytes(12)];
    char address[TextBytes(255)];
    char note[TextBytes(100)];
    char name[TextBytes(50)];
    char fullName[TextBytes(50)];
};
// The search block of f_FindBank_'s kind kFindBankByBlock: the bank's code.
struct BankSearchBlock {
    char code[TextBytes(12)];
};
// One entry of the account list f_PtnSch_Write_ registers.
struct NewPartnerAccount {
    char number[TextBytes(30)];
    int32_t bank;
};
constexpr int kFindBankByCode = 1;
constexpr int kFindBankByBlock = 2;
constexpr int kFindBankRecord = 3;  // the search block is a BankRecord, filled from its code

// Writes a new counterparty (PtnRk) and puts its id into the record; non-zero when written.
VELTA_PROCEDURE(DEZORAV, f_Ptn_Write_, int(NewPartnerRecord* counterparty, int a2, int a3, int a4));
// Registers `count` accounts with the counterparty (ptnschk); an account number it already has stays
// as it is. Non-zero when all are there.
VELTA_PROCEDURE(DEZORAV, f_PtnSch_Write_, int(int32_t counterparty, NewPartnerAccount* accounts, int count, int a4));
// The bank of the code (kFindBankByCode) or of the search block's code (kFindBankByBlock) into *bank;
// non-zero when found, else *bank is left alone. Kind kFindBankRecord reads the block as a BankRecord
// and fills it (and *bank, when given) from the bank of its code.
VELTA_PROCEDURE(DEZORAV, f_FindBank_,
                uint8_t(int32_t* bank, const char* code, int a3, int a4, int searchKind, BankSearchBlock* searchBlock));
// Writes a new bank (Bank) and answers its id; 0 when it was not written.
VELTA_PROCEDURE(DEZORAV, f_Bank_Write_, int32_t(NewBankRecord* bank, int a2));

}  // namespace velta::decl::dezorav
