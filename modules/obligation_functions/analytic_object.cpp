/*
 * Answers whether an analytic card belongs to a document's card file, through one module-wide
 * HADREL object. A document is resolved to its accounting object's card file, ReadyFor creates the
 * object for it, and CardInCardFile then asks it. ReadyFor does not destroy an earlier object, so
 * ReleaseAnlObject has to run between two uses.
 */
#include "analytic_object.h"

#include "commitment_iterators.h"
#include "obligation_iterators.h"
#include "obligation_tables.h"
#include "organisation_card_file.h"
#include "report.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/proc.h"
#include "velta/tables.h"

namespace velta::keltrin {

namespace {

namespace hadrel = decl::hadrel;
namespace ob = obligations;

rt::Proxy<hadrel::f_AnlCrd_Create_> f_AnlCrd_Create_;
rt::Proxy<hadrel::f_AnlCrd_Destroy_> f_AnlCrd_Destroy_;
rt::Proxy<hadrel::f_AnlCrd_Find_> f_AnlCrd_Find_;

hadrel::AnlEditState g_anlObject;
bool g_anlObjectCreated = false;

// Created for the card file; without a card file the object stays empty and counts as ready.
int ReadyFor(int16_t cardFile) {
    if (cardFile == 0) return 1;
    g_anlObjectCreated = f_AnlCrd_Create_(&g_anlObject, cardFile, 0) != 0;
    return g_anlObjectCreated ? 1 : 0;
}

}  // namespace

int AnlObjectReady(int32_t document, AnlDocumentKind kind) {
    switch (kind) {
        case kAnlObligation: {
            // An obligation is judged by the card file of its commitment, so the call recurses
            // once with the other kind.
            const int32_t commitment = f_Fb_GetUbID_(document);
            return commitment != 0 ? AnlObjectReady(commitment, kAnlCommitment) : 0;
        }
        case kAnlCommitment:
            // A commitment row that cannot be read counts as card file 0: the object stays empty
            // and the answer is still ready.
            return ReadyFor(ReadRubRecRow(document) ? ob::OrganisationCardFile(ob::g_rubRec.rcdOu) : int16_t{0});
    }
    return 0;
}

bool CardInCardFile(int64_t card, const char* owner) {
    if (g_anlObjectCreated && f_AnlCrd_Find_(&g_anlObject, card, 0, 0) != 0) return true;
    Report(owner, "Аналитическая карточка с ИД %lu не найдена в картотеке объекта учета.",
           static_cast<unsigned long>(card));
    return false;
}

int CheckAnlCrdByDefault(int64_t card) {
    constexpr const char* kOwner = "_CheckAnlCrdByDefault";
    if (rt::XHasRecord(&ob::g_rubDTable) != 0) rt::XLoadCurrent(&ob::g_rubDTable);
    // Declared before ReadyFor so that the early return releases the object too.
    AnlObjectScope object;
    if (ReadyFor(ob::OrganisationCardFile(ob::g_rubD.ouRcd)) == 0) {
        Report(kOwner, kAnlObjectNotCreated);
        return 0;
    }
    CardInCardFile(card, kOwner);
    return 1;
}

void ReleaseAnlObject() {
    if (g_anlObjectCreated) f_AnlCrd_Destroy_(&g_anlObject);
    // With the flag cleared, a second release does not destroy the object again.
    g_anlObjectCreated = false;
    g_anlObject = {};
}

}  // namespace velta::keltrin
