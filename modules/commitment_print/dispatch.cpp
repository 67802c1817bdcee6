/*
 * Fetches the report cargo and hands it to the print job its first field names. The module link is
 * raised before the cargo is read and released after the job, on every path. Without a cargo, or
 * with an unknown job number, nothing is printed.
 */
#include "print_jobs.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/proc.h"

namespace velta::ardelin_p {

int PrintJobDispatch() {
    static rt::Proxy<decl::quentar::s_GetRepCargo_> s_GetRepCargo_;
    rt::XEnvLink();
    auto* cargo = reinterpret_cast<CommitmentPrintCargo*>(s_GetRepCargo_());
    if (cargo != nullptr) {
        switch (cargo->job) {
            case 0:
                PrintRubRecList(*cargo);
                break;
            case 1:
                PrintRubRegister(*cargo);
                break;
            case 2:
                PrintRubDays(*cargo);
                break;
            case 3:
                PrintRubRecAnalytics(*cargo);
                break;
            default:
                break;
        }
    }
    return rt::XEnvUnlink();
}

}  // namespace velta::ardelin_p
