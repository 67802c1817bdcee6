// Saved table state: copies of a table's record buffer (field saves), its position (state saves)
// and its position saved with a kind (extended saves). Each is a stack per table; a drop restores
// or only discards the newest save. The exit checks report saves never dropped.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/source_file.h"

namespace velta::rt {

int s_StoreBaseFldPrm(TableDescr* table, const char* sourceFile, unsigned line);
int s_DropBaseFldPrm(TableDescr* table, int restore, const char* sourceFile, unsigned line);
int s_StoreBaseSttPrm(TableDescr* table, const char* sourceFile, unsigned line);
int s_DropBaseSttPrm(TableDescr* table, int restore, const char* sourceFile, unsigned line);
int s_StoreBaseSttExPrm(TableDescr* table, int32_t kind, const char* sourceFile, unsigned line);
int s_DropBaseSttExPrm(TableDescr* table, int32_t kind, int restore, const char* sourceFile, unsigned line);
// 1 when nothing was left; otherwise reports, frees and forgets every save.
int s_CheckBaseStt();

// The table event handler's commands for a state store and a state drop.
constexpr int kHandlerStoreState = 94;
constexpr int kHandlerDropState = 95;

// An extended state save for the scope: restored when the scope ends, also by an exception.
class ScopeState {
public:
    explicit ScopeState(TableDescr* table, int32_t kind = 0);
    ~ScopeState();
    ScopeState(const ScopeState&) = delete;
    ScopeState& operator=(const ScopeState&) = delete;

private:
    TableDescr* table_;
    int32_t kind_;
};

}  // namespace velta::rt

#define s_StoreBaseFld(table) ::velta::rt::s_StoreBaseFldPrm(table, VELTA_SOURCE_FILE, __LINE__)
#define s_RestBaseFld(table) ::velta::rt::s_DropBaseFldPrm(table, 1, VELTA_SOURCE_FILE, __LINE__)
#define s_ClearBaseFld(table) ::velta::rt::s_DropBaseFldPrm(table, 0, VELTA_SOURCE_FILE, __LINE__)
#define s_StoreBaseStt(table) ::velta::rt::s_StoreBaseSttPrm(table, VELTA_SOURCE_FILE, __LINE__)
#define s_RestBaseStt(table) ::velta::rt::s_DropBaseSttPrm(table, 1, VELTA_SOURCE_FILE, __LINE__)
#define s_ClearBaseStt(table) ::velta::rt::s_DropBaseSttPrm(table, 0, VELTA_SOURCE_FILE, __LINE__)
#define s_StoreBaseSttEx(table, kind) ::velta::rt::s_StoreBaseSttExPrm(table, kind, VELTA_SOURCE_FILE, __LINE__)
#define s_RestBaseSttEx(table, kind) ::velta::rt::s_DropBaseSttExPrm(table, kind, 1, VELTA_SOURCE_FILE, __LINE__)
#define s_ClearBaseSttEx(table, kind) ::velta::rt::s_DropBaseSttExPrm(table, kind, 0, VELTA_SOURCE_FILE, __LINE__)
