/*
 * Binds five host procedures to proxies and wraps them in plain functions. The destroy and finish
 * proxies name their create and start declarations as a type argument, which pairs them for the
 * trace-mode count, so a DsrCreate needs its DsrDestroy and a StartCoffee its FinishCoffee.
 */
#include "host_procedures.h"

#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/site.h"

namespace velta::budget {

namespace {

namespace kavune = decl::kavune;

rt::ConstructorProxy<kavune::s_DSR_Create_, rt::CountAt::After> s_DSR_Create_;
rt::DestructorProxy<kavune::s_DSR_Destroy_, kavune::s_DSR_Create_, rt::CountAt::After> s_DSR_Destroy_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
rt::ConstructorProxy<kavune::s_StartCoffee_, rt::CountAt::After> s_StartCoffee_;
rt::DestructorProxy<kavune::s_FinishCoffee_, kavune::s_StartCoffee_, rt::CountAt::After> s_FinishCoffee_;

}  // namespace

bool DsrCreate(void* recordSet, int32_t argument3, int32_t argument4, int32_t argument5, int32_t argument6,
               uint8_t argument7, int32_t argument8) {
    // Named, so that it lives until the host call has returned; an unnamed temporary would end
    // before it.
    rt::EnvLinkScope link;
    return s_DSR_Create_(recordSet, rt::XSystemInfo().taskCode, argument3, argument4, argument5, argument6, argument7,
                         argument8, rt::g_moduleRecord.code) != 0;
}

void DsrDestroy(void* recordSet) { s_DSR_Destroy_(recordSet); }

void DsrxRefresh(kavune::DsrxList* list) { s_DSRX_Refresh_(list, 0); }
void DsrxRefreshAll(kavune::DsrxList* list) { s_DSRX_Refresh_(list, 1); }

void StartCoffee(const char* text) { s_StartCoffee_(text); }
void FinishCoffee() { s_FinishCoffee_(); }

}  // namespace velta::budget
