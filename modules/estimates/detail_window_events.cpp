/*
 * Dispatches the events of a detail window to the callbacks in its DetailWindow, and fills and
 * clears the working rows around its life. An event without a case of its own goes to the window's
 * command callback, whose answer is returned unchanged. The two row functions bracket the window:
 * FillParentRows at opening, EndDetailRows at closing.
 */
#include "detail_window_events.h"

#include "module_fields.h"
#include "organisation_network/exports.h"
#include "velta/forms.h"
#include "velta/proc.h"
#include "working_rows.h"

namespace velta::estimates {

namespace {

rt::Proxy<decl::molvex::fillKshTmpS_> fillKshTmpS_;

}  // namespace

int DetailWindowEvent(int event, intptr_t argument, const DetailWindow& window) {
    switch (event) {
        case kEventOpened:
            window.open();
            return 0;
        case kEventClosing:
            window.close();
            return 0;
        case kEventEditRequest:
            // Only the rows' grid can refuse an edit; a request from another control gets 0.
            return argument == kRowsGrid ? window.editRequested() : 0;
        case kEventFieldChanged:
            if (argument == kRowsGrid) {
                window.changed();
            } else if (window.controlChanged != nullptr) {
                window.controlChanged(argument);
            }
            return 0;
        case kEventRowStyle:
            if (window.rowStyle != nullptr) window.rowStyle();
            return 0;
        case kEventCloseRequest:
        case kEventEsc:
            // Answering 1 holds the close back. Once the question is settled, the form is ended
            // here with kEventCancel, also after a successful save.
            if (!window.saveConfirmed()) return 1;
            rt::XEndForm(kEventCancel);
            return 0;
        default:
            return window.command(event);
    }
}

void FillParentRows(const obligations::Statement& statement, int32_t type, int32_t netCode) {
    MeroFD typeField = DataField("prmKshTypDoc", &type, kTypeInt32);
    MeroFD netCodeField = DataField("prmKshKRK", &netCode, kTypeInt32);
    obligations::NamedQuery(statement, {&g_prmKshDocRcd, &netCodeField, &g_prmKshStation, &typeField}, {})
        .Run(rt::StatementUse::kChangesRows);
    fillKshTmpS_(0);
}

void EndDetailRows(DetailRows& rows) {
    // The grid's table is closed before its rows are deleted from under it.
    rows.Close();
    ClearTmpD(g_values.docRcd);
    fillKshTmpS_(1);
}

}  // namespace velta::estimates
