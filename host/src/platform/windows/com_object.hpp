#pragma once

#include <unknwn.h>

#include <atomic>
#include <functional>
#include <tuple>
#include <utility>

namespace plumwick::windows_shell {

// Holds one reference to a COM object and releases it.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr& other) : object_(other.object_) { if (object_) object_->AddRef(); }
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() { if (object_) object_->Release(); }

    // Takes over a reference the caller already holds.
    static ComPtr adopt(T* object) {
        ComPtr pointer;
        pointer.object_ = object;
        return pointer;
    }
    // Adds a reference of its own.
    static ComPtr share(T* object) {
        if (object) object->AddRef();
        return adopt(object);
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For out-parameters: releases what it held.
    T** put() {
        *this = ComPtr();
        return &object_;
    }

    // Another interface of the same object, or an empty pointer.
    template <typename U>
    ComPtr<U> as() const {
        ComPtr<U> other;
        if (object_) object_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(other.put()));
        return other;
    }

private:
    T* object_ = nullptr;
};

// Reference counting and QueryInterface for our own COM classes, which
// implement one or more interfaces that all derive from IUnknown.
template <typename... Interfaces>
class ComObject : public Interfaces... {
public:
    virtual ~ComObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (id == IID_IUnknown) *out = static_cast<IUnknown*>(static_cast<First*>(this));
        ((id == __uuidof(Interfaces) ? void(*out = static_cast<Interfaces*>(this)) : void()), ...);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    std::atomic<ULONG> references_{1};
};

namespace detail {
template <typename Interface, typename Method>
struct HandlerFor;
template <typename Interface, typename... Args>
struct HandlerFor<Interface, HRESULT (STDMETHODCALLTYPE Interface::*)(Args...)> {
    class Type final : public ComObject<Interface> {
    public:
        explicit Type(std::function<HRESULT(Args...)> function) : function_(std::move(function)) {}
        HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

    private:
        std::function<HRESULT(Args...)> function_;
    };
};
} // namespace detail

// A completion or event handler of the SDK (any interface with one
// `Invoke`) that runs `function`.
template <typename Interface, typename Function>
ComPtr<Interface> make_handler(Function function) {
    using Handler = typename detail::HandlerFor<Interface, decltype(&Interface::Invoke)>::Type;
    return ComPtr<Interface>::adopt(new Handler(std::move(function)));
}

} // namespace plumwick::windows_shell
