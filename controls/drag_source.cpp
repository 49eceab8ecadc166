/*
 * Implements the OLE objects behind dragging a memory block out of a control. A reference-counted
 * data object owns one global memory block and answers format queries and data requests with fresh
 * copies of it, so a receiver may free what it gets while the original stays until the last
 * Release. A drop source with fixed reference counts decides on each poll of the platform's drag
 * loop whether to continue, drop or cancel, judging by the starting and the other mouse button.
 * RunDragLoop joins the two through DoDragDrop and reports an effect only when the loop ended in a
 * drop.
 */
#include "controls/drag_source.h"

#include <shlobj.h>

#include <atomic>
#include <cstring>

namespace controls {
namespace {

class BlockDataObject final : public IDataObject {
public:
  // Describes the one format offered: content aspect, the whole block (lindex -1), no target
  // device, HGLOBAL medium. QueryGetData and EnumFormatEtc both read this record.
  BlockDataObject(UINT format, HGLOBAL block) : block_(block) {
    format_.cfFormat = static_cast<CLIPFORMAT>(format);
    format_.ptd = nullptr;
    format_.dwAspect = DVASPECT_CONTENT;
    format_.lindex = -1;
    format_.tymed = TYMED_HGLOBAL;
  }
  BlockDataObject(const BlockDataObject&) = delete;
  BlockDataObject& operator=(const BlockDataObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *out = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The object deletes itself when the count reaches zero; refs_ is atomic, so AddRef and
    // Release on different threads each change the count by exactly one.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  STDMETHODIMP GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
    if (wanted == nullptr || medium == nullptr) return E_INVALIDARG;
    HRESULT match = QueryGetData(wanted);
    if (match != S_OK) return match;
    // The receiver releases what it gets, so it gets its own copy and the block stays ours.
    const SIZE_T size = GlobalSize(block_);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (copy == nullptr) return E_OUTOFMEMORY;
    void* to = GlobalLock(copy);
    const void* from = GlobalLock(block_);
    if (to == nullptr || from == nullptr) {
      if (from != nullptr) GlobalUnlock(block_);
      if (to != nullptr) GlobalUnlock(copy);
      GlobalFree(copy);
      return E_OUTOFMEMORY;
    }
    std::memcpy(to, from, size);
    GlobalUnlock(block_);
    GlobalUnlock(copy);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* wanted) override {
    if (wanted == nullptr) return E_INVALIDARG;
    // A null block matches no request, so an object made without data answers DV_E_FORMATETC to
    // every format.
    if (block_ == nullptr || wanted->cfFormat != format_.cfFormat) return DV_E_FORMATETC;
    if ((wanted->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    if (wanted->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    return S_OK;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out != nullptr) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    // Lists format_ once, or nothing for a null block, so the enumeration agrees with what
    // QueryGetData accepts.
    return SHCreateStdEnumFmtEtc(block_ != nullptr ? 1 : 0, &format_, out);
  }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
  // Private, so only Release can destroy the object, and with it the block it owns.
  ~BlockDataObject() {
    if (block_ != nullptr) GlobalFree(block_);
  }

  std::atomic<ULONG> refs_{1};
  FORMATETC format_{};
  HGLOBAL block_;
};

class ButtonDropSource final : public IDropSource {
public:
  explicit ButtonDropSource(bool rightButton)
      : button_(rightButton ? MK_RBUTTON : MK_LBUTTON), other_(rightButton ? MK_LBUTTON : MK_RBUTTON) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
      *out = static_cast<IDropSource*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack of RunDragLoop, which outlasts DoDragDrop.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
    // The other button cancels first: in a left-button drag, MK_RBUTTON in keyState returns
    // DRAGDROP_S_CANCEL before the release test is reached.
    if (escapePressed || (keyState & other_) != 0) return DRAGDROP_S_CANCEL;
    if ((keyState & button_) == 0) return DRAGDROP_S_DROP;
    return S_OK;
  }
  STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
  DWORD button_;
  DWORD other_;
};

}  // namespace

IDataObject* CreateBlockDataObject(UINT format, HGLOBAL block) { return new BlockDataObject(format, block); }

DWORD RunDragLoop(IDataObject* data, DWORD allowedEffects, bool rightButton) {
  ButtonDropSource source(rightButton);
  DWORD effect = DROPEFFECT_NONE;
  HRESULT result = DoDragDrop(data, &source, allowedEffects, &effect);
  // Any other result, cancel and failure included, becomes DROPEFFECT_NONE, whatever the loop
  // wrote into effect.
  return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

}  // namespace controls
