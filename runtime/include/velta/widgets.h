// Widgets of the run time: weak references to window-library objects and the Widget handle.
#pragma once

#include <cstdint>

#include "velta/abi/widgets.h"

namespace velta::Kavune {

class weak_ptr_ {
public:
    weak_ptr_() = default;
    weak_ptr_(const weak_ptr_&) = delete;
    weak_ptr_& operator=(const weak_ptr_&) = delete;
    ~weak_ptr_() { Reset(); }

    void Attach(uintptr_t key);
    uintptr_t Get() const { return key_; }
    void Reset();

private:
    uintptr_t key_ = 0;
};

template <class T>
class weak_ptr : public weak_ptr_ {
public:
    weak_ptr() = default;
    explicit weak_ptr(T* object) { AttachObject(object); }

private:
    void AttachObject(TObject* object);
};

namespace details {

class BaseWidget : public weak_ptr<TObject> {
public:
    using weak_ptr<TObject>::weak_ptr;
    // The live object, or null when the window system no longer knows it.
    TObject* Object() const;
};

class IWHintable : public virtual BaseWidget {};
class IWBaseComp : public virtual BaseWidget {};
class IWBookMarks : public virtual BaseWidget {};
class IWAvailable : public virtual BaseWidget {};
class IWSysMeroWindow : public virtual BaseWidget {};
class IWDataComp : public virtual BaseWidget {};

}  // namespace details

}  // namespace velta::Kavune

namespace velta {

class Widget : public virtual Kavune::details::IWHintable,
               public virtual Kavune::details::IWBaseComp,
               public virtual Kavune::details::IWBookMarks,
               public virtual Kavune::details::IWAvailable,
               public virtual Kavune::details::IWSysMeroWindow,
               public virtual Kavune::details::IWDataComp {
public:
    explicit Widget(Kavune::TObject* object) : Kavune::details::BaseWidget(object) {}
    virtual ~Widget() = default;

    // The control's text, or an empty text when the control is gone.
    virtual std::string Text() const;
};

}  // namespace velta
