// Weak references to window-library objects, registered with the window system's registry.
#include "velta/widgets.h"

#include "velta/controls.h"
#include "velta/module.h"

namespace velta::Kavune {

// A key of 0 names no object: the reference stays empty.
void weak_ptr_::Attach(uintptr_t key) {
    Reset();
    if (key == 0) return;
    rt::g_meroWindow->WidgetRegistry()->Register(&key_, key);
    key_ = key;
}

void weak_ptr_::Reset() {
    if (key_ == 0) return;
    rt::g_meroWindow->WidgetRegistry()->Unregister(&key_);
    key_ = 0;
}

template <class T>
void weak_ptr<T>::AttachObject(TObject* object) {
    try {
        Attach(rt::g_meroWindow->ObjectKey(object));
    } catch (...) {
        Reset();
        throw;
    }
}

// The reference resolves to an object; the weak reference holds the control it belongs to.
template <class T>
weak_ptr<T>::weak_ptr(uint32_t word1, uint32_t word2) {
    TObject* object = nullptr;
    if (rt::g_meroWindow->ResolveReference(word1, word2, &object) == 0 && object != nullptr)
        AttachObject(object->ControlObject());
}

template class weak_ptr<TObject>;

namespace details {

TObject* BaseWidget::Object() const { return static_cast<TObject*>(Resolve(IID_KavuneControl)); }

void* BaseWidget::Resolve(const Guid& iid) const {
    void* object = nullptr;
    return rt::XResolveObj(Get(), iid, &object) ? object : nullptr;
}

}  // namespace details
}  // namespace velta::Kavune

namespace velta {

Widget::Widget(MeroBFrame* frame, uint32_t control)
    : Kavune::details::BaseWidget(rt::g_meroWindow->ControlObject(frame, control)) {}

void Widget::SetText(const std::string& text) const {
    if (auto* caption = static_cast<Kavune::IWidgetIfD*>(Resolve(Kavune::IID_WidgetIfD)))
        caption->SetCaption(text.c_str());
}

std::string Widget::Text() const {
    Kavune::TObject* object = Object();
    const char* text = object ? object->Text() : nullptr;
    return text ? text : "";
}

}  // namespace velta
