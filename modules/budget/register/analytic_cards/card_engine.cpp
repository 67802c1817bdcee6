/*
 * Makes a card current and answers for its state: name, level count and levels come from the card
 * cache or, failing that, from two server statements whose result is then cached. Items are a
 * separate step, LoadLevel, and live in a level table keyed by card and shared across the module,
 * so the accessors look them up through card_ at each call. Switching cards first drains the
 * pending deletions, then loads the new card and its items, and goes back to the former card if
 * either load fails.
 */
#include "card_engine.h"

#include <chrono>

#include "Quilmar_statements.h"
#include "anl_fields.h"
#include "open_card.h"
#include "velta/boxes.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr obligations::Statement kCardStatement = sql::Named("pAnlCard");
constexpr obligations::Statement kLevelsStatement = sql::Named("pAnlCrdRcv");
constexpr std::chrono::milliseconds kPendingDeletesCheck{5000};

}  // namespace

CAnlCrdSimply::CAnlCrdSimply(uint16_t card, uint8_t reservedFlag, int32_t orderMode)
    : orderMode_(orderMode), reservedFlag_(reservedFlag) {
    if (card != 0) LoadCard(card, false);
}

CAnlCrdSimply::~CAnlCrdSimply() {
    // The signal has to come before the wait: DeleteWaitThread completes its request only after
    // it, and the wait ends only when the list of requests is empty.
    stop_.Set();
    WaitForPendingDeletes();
}

void CAnlCrdSimply::WaitForPendingDeletes() {
    while (!pendingDeletes_.empty()) Wait(kPendingDeletesCheck);
}

bool CAnlCrdSimply::LoadCard(uint16_t card, bool reload) {
    // reload lifts only the refusal to replace a current card. A cached entry is still used, so
    // reading the server again needs DropCardCache first.
    if ((card_ != 0 && !reload) || card == 0) return false;
    const auto cached = CardCache().find(card);
    if (cached != CardCache().end()) {
        cardName_ = cached->second.name;
        numLvl_ = cached->second.numLvl;
        receivers_ = cached->second.receivers;
    } else if (!ReadCard(card)) {
        return false;
    }
    if (receivers_.empty()) return false;
    card_ = card;
    return true;
}

// The card's name, level count and levels from the server, kept in the card cache.
bool CAnlCrdSimply::ReadCard(uint16_t card) {
    receivers_.clear();
    AnlFields fields;
    {
        rt::TSimpleQuery query;
        query.Fields()
            .Add(fields.cAnlCrd_Rcd.GetFD())
            .Add(fields.cAnlCrd_Nm.GetFD())
            .Add(fields.cAnlCrd_NumLvl.GetFD());
        // One holder serves as parameter and result column, so it carries the card number in and
        // is overwritten by the fetched row.
        query.Params().Add(fields.cAnlCrd_Rcd.GetFD());
        FldRef_SetLong(FldRef{&fields.cAnlCrd_Rcd}, card);
        if (query.Prepare(kCardStatement.name, kCardStatement.text, 0) == 0 || query.Execute() == 0) return false;
        rt::XTop(query.DataSet());
        if (rt::XNext(query.DataSet()) == 0) return false;
        cardName_ = fields.cAnlCrd_Nm.ValueStr();
        numLvl_ = FldRef_GetByte(FldRef{&fields.cAnlCrd_NumLvl});
    }
    rt::TSimpleQuery query;
    query.Fields().Add(fields.cAnlCrdR_Nmr.GetFD()).Add(fields.cAnlCrdR_Type.GetFD()).Add(fields.cAnlCrdR_Nm.GetFD());
    query.Params().Add(fields.cAnlCrdR_Crd.GetFD());
    FldRef_SetLong(FldRef{&fields.cAnlCrdR_Crd}, card);
    if (query.Prepare(kLevelsStatement.name, kLevelsStatement.text, 0) == 0 || query.Execute() == 0) return false;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0)
        receivers_.push_back(TAnlRcvEntry{FldRef_GetByte(FldRef{&fields.cAnlCrdR_Nmr}),
                                          static_cast<uint16_t>(FldRef_GetShort(FldRef{&fields.cAnlCrdR_Type})),
                                          fields.cAnlCrdR_Nm.ValueStr()});
    // Reached only after both statements have run, so a failed read leaves no partial entry in the
    // cache.
    CardCache()[card] = TCardCacheEntry{card, cardName_, numLvl_, receivers_};
    return true;
}

bool CAnlCrdSimply::SwitchCard(uint16_t card, IdSet* ids) {
    if (card == card_) return true;
    const uint16_t previous = card_;
    stop_.Set();
    WaitForPendingDeletes();
    stop_.Reset();
    // LoadCard refuses while a card is current, so the number is cleared first.
    card_ = 0;
    nodes_.clear();
    try {
        if (LoadCard(card, false) && LoadLevel(ids)) return true;
        // Cleared again because LoadCard may have succeeded before LoadLevel failed; otherwise the
        // return to the previous card would be refused.
        card_ = 0;
        nodes_.clear();
        LoadCard(previous, false);
        LoadLevel(nullptr);
    } catch (const CAnlEngineException& failure) {
        rt::XMessBoxStr("Ошибка", "%s", 0, 0, failure.Text().c_str());
        XAnlLvlTable_ClearLevels(card_);
        nodes_.clear();
    }
    return false;
}

LevelMap& CAnlCrdSimply::LevelInfo() { return XAnlLvlTable_Find(card_).levels; }

CodeIndex& CAnlCrdSimply::LevelItems() { return XAnlLvlTable_Find(card_).codeIndex; }

// The entry this creates makes LevelInfo non-empty, which LoadLevel takes as a sign that the card
// has items loaded.
LevelItemMap& CAnlCrdSimply::LevelItemsOf(uint8_t level) { return LevelInfo()[level]; }

void ResetAnlCache(uint16_t card) {
    XAnlLvlTable_Erase(card);
    DropCardCache(card);
    DropInsertQuery();
    DropXAnlUpdate();
}

void DropCardCache(uint16_t card) {
    if (card == 0)
        CardCache().clear();
    else
        CardCache().erase(card);
}

}  // namespace velta::budget::analytic_cards
