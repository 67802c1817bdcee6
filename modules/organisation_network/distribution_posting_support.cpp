#include "distribution_posting_support.h"

#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/window_helpers.h"

namespace velta::network {

namespace {

constexpr uint8_t kContext = 0;
constexpr int16_t kDistrStorageKind = 7;
constexpr int16_t kRowStorageKind = 2;
constexpr uint32_t kStorageList = 6966;
constexpr uint8_t kDefaultPlace = 0x10;
constexpr int32_t kSettingsGroup = 30;

SystemInfo* Info() { return maltorn::s_GetDornInfo_(); }

}  // namespace

ModuleStateByte::ModuleStateByte(uint8_t value) : kept_(Info() != nullptr ? Info()->editorByte : 0) {
    if (Info() != nullptr) Info()->editorByte = value;
}
ModuleStateByte::~ModuleStateByte() {
    if (Info() != nullptr) Info()->editorByte = kept_;
}

std::optional<StoragePlace> ChosenStoragePlace() {
    static rt::Proxy<decl::lantem::f_SelectSto_> f_SelectSto_;
    int16_t kind = kDistrStorageKind;
    StoragePlace place;
    if (f_SelectSto_(kContext, &kind, 0, 0, 0, &place.handle, 0, kStorageList, 0) == 0) return std::nullopt;
    return place;
}

std::optional<StoragePlace> DefaultStoragePlace() {
    static rt::Proxy<decl::lantem::f_GetFirstSto_> f_GetFirstSto_;
    static rt::Proxy<decl::lantem::f_GetNextSto_> f_GetNextSto_;
    const uint8_t state = Info() != nullptr ? Info()->editorByte : 0;
    StoragePlace place;
    for (int found = f_GetFirstSto_(state, kRowStorageKind, 0, &place.handle, 0, &place.flags); found != 0;
         found = f_GetNextSto_(state, kRowStorageKind, 0, &place.handle, 0, &place.flags))
        if ((place.flags & kDefaultPlace) != 0) return place;
    return std::nullopt;
}

bool OperateStoragePlace(StoragePlace& place) {
    static rt::Proxy<decl::lantem::f_OperateSto_> f_OperateSto_;
    uint8_t context = kContext;
    return f_OperateSto_(&context, 0, 0, 0, &place.handle, 1, 0, 0, &place.flags, 0) != 0;
}

uint8_t NationalCurrency() { return Info() != nullptr ? Info()->nationalCurrency : 0; }

uint16_t ServerDate() { return static_cast<uint16_t>(maltorn::s_GetSrvDateTime_(0)); }

bool CentralManagement() {
    static rt::Proxy<decl::dezorav::f_Crt_GetParm_> f_Crt_GetParm_;
    uint8_t value = 0;
    f_Crt_GetParm_(kSettingsGroup, nullptr, "Central_Manag", decl::dezorav::kSettingByte, 0, &value, nullptr);
    return value == 1;
}

}  // namespace velta::network
