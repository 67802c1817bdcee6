// Widgets of the run time: weak references to window-library objects and the Widget handle.
#pragma once

#include <cstdint>
#include <string>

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
    // The control object of a reference pair as the window system hands it; empty when the pair
    // does not resolve.
    weak_ptr(uint32_t word1, uint32_t word2);

private:
    void AttachObject(TObject* object);
};

namespace details {

class BaseWidget : public weak_ptr<TObject> {
public:
    using weak_ptr<TObject>::weak_ptr;
    // The live object, or null when the window system no longer knows it.
    TObject* Object() const;
    // The live object's interface of that identifier, or null when it offers none or is gone.
    void* Resolve(const Guid& iid) const;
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
    // A control of the frame's form (null: the current form); control 0 is the form itself.
    Widget(MeroBFrame* frame, uint32_t control);
    // The object of a reference pair (Kavune::ObjectReference).
    Widget(uint32_t word1, uint32_t word2) : Kavune::details::BaseWidget(word1, word2) {}
    virtual ~Widget() = default;

    // The control's text, or an empty text when the control is gone.
    virtual std::string Text() const;
    // A grid column's caption; nothing for a control that has none, or is gone.
    void SetText(const std::string& text) const;
};

}  // namespace velta
