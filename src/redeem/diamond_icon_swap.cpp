// SPDX-License-Identifier: MIT
// The currency look of DiamondIconManager: picture, address and material swapping.

#include <string>
#include <vector>

#include "framework/util.h"
#include "platform/log.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_movie_clip.h"
#include "platform/ui/gear.h"
#include "platform/ui/ui_package.h"
#include "redeem/diamond_icon_config.h"
#include "redeem/diamond_icon_manager.h"

namespace hd {

namespace {

// Replaces the currency pictures of UI trees and the addresses handed out once the default look is
// off. Init builds the shared Swapper from the config table, resolving pairs whose package is
// loaded and queueing the others, which Register retries before it walks a tree. The walk looks
// images and movie clips up by package item and handles other objects by address, through the same
// map GetUrlItem reads. useDefaultIcon has to be called before Init, because it settles the gameId
// that Init builds into the target addresses.
constexpr std::string_view kScheme = "ui://";

/// The package item an object was made from: a picture's own address for images, else the
/// address the object was created from.
const PackageItem* ItemOf(GObject* obj) {
  if (auto* img = obj->As<GImage>()) {
    // An image without a picture yields null, so ProcessTree hands it to ProcessOther, where its
    // icon gears are still swapped.
    return img->image() ? UIPackage::FindItemByURL(img->image()->url) : nullptr;
  }
  if (obj->resourceURL().empty()) return nullptr;
  return UIPackage::FindItemByURL(obj->resourceURL());
}

}  // namespace

bool DiamondIconManager::IsLoadedPkg(std::string_view url) {
  const size_t slashes = url.find("//");
  if (slashes == std::string_view::npos) return false;
  const std::string_view rest = url.substr(slashes + 2);
  if (const size_t slash = rest.find('/'); slash != std::string_view::npos) {
    return UIPackage::GetByName(rest.substr(0, slash)) != nullptr;
  }
  if (url.size() > 13) return UIPackage::GetById(rest.substr(0, 8)) != nullptr;
  return false;
}

DiamondIconManager::Swapper& DiamondIconManager::Init() {
  if (s_swapper) return *s_swapper;
  // Assigned before the loop because LoadItemConfig writes through s_swapper.
  s_swapper = std::make_unique<Swapper>();
  const bool useDefault = _useDefaultIcon;
  for (const auto& [url, base] : DiamondIconConfig::config) {
    const std::string target = useDefault ? std::string(base) : std::string(base) + "_" + gameId;
    s_swapper->urlItems[std::string(url)] = target;
    if (url.substr(0, kScheme.size()) != kScheme) continue;
    if (IsLoadedPkg(url)) {
      LoadItemConfig(std::string(url), target);
    } else {
      s_swapper->delayLoadList.emplace_back(url, target);
    }
  }
  return *s_swapper;
}

void DiamondIconManager::LoadItemConfig(const std::string& originKey,
                                        const std::string& targetKey) {
  const PackageItem* origin = UIPackage::FindItemByURL(originKey);
  const PackageItem* target = UIPackage::FindItemByURL(targetKey);
  if (origin == nullptr) {
    log::Error("CashIconManager: Not Found Origin Item:" + originKey);
    return;
  }
  if (target == nullptr) {
    log::Error("CashIconManager: Not Found Target Item:" + targetKey);
    return;
  }
  s_swapper->items[origin] = target;
  s_swapper->urlItems[originKey] = target->url();
  // Keyed by the configured address and by the item's own url(), so a lookup succeeds whichever of
  // the two an object carries.
  s_swapper->urlItems[origin->url()] = target->url();
}

GObject* DiamondIconManager::Register(GObject* obj) {
  if (obj == nullptr || useDefaultIcon()) return obj;
  Swapper& swapper = Init();
  // Pairs whose package arrived since: load them, newest first as they were queued last.
  for (size_t i = swapper.delayLoadList.size(); i-- > 0;) {
    const auto& [origin, target] = swapper.delayLoadList[i];
    if (!IsLoadedPkg(origin)) continue;
    LoadItemConfig(origin, target);
    // Going from the end, an erase shifts only entries already visited. `origin` and `target`
    // refer into the erased entry and must not be used after this. The pair is dropped even if
    // LoadItemConfig found an item missing, so that error is not logged again on each Register.
    swapper.delayLoadList.erase(swapper.delayLoadList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  ProcessTree(obj);
  return obj;
}

void DiamondIconManager::ProcessTree(GObject* obj) {
  if (auto* loader = obj->As<GLoader>()) {
    // A loader's own address first: a swapped address rebuilds the content shown below it.
    ProcessOther(loader);
    if (GObject* content = loader->content()) ProcessTree(content);
    return;
  }
  // Children are handled before the component itself, which then goes on to the item lookup below
  // for its own gears and icon.
  if (auto* com = obj->As<GComponent>()) {
    // Copy: swapping a nested loader's address replaces its children.
    const std::vector<GObjectPtr> children = com->children();
    for (const GObjectPtr& child : children)
      ProcessTree(child.get());
  }
  const PackageItem* item = ItemOf(obj);
  if (item != nullptr && item->type == PackageItemType::Image) {
    ProcessImage(obj, item);
  } else if (item != nullptr && item->type == PackageItemType::MovieClip) {
    ProcessMovieClip(obj, item);
  } else {
    ProcessOther(obj);
  }
}

void DiamondIconManager::ProcessImage(GObject* obj, const PackageItem* item) {
  auto it = s_swapper->items.find(item);
  if (it == s_swapper->items.end()) return;
  const PackageItem* rep = it->second;
  auto* img = obj->As<GImage>();
  if (rep->type != PackageItemType::Image || img == nullptr) {
    log::Error("CashIcon Object Type Is Not Image:" + obj->name());
    return;
  }
  // Taken before the picture changes, so the width from the layout is what the new size is based
  // on.
  const float width = obj->width();
  img->SetImage(rep->image);
  if (!obj->resourceURL().empty()) obj->SetResourceURL(rep->url());
  // The width stays and the height follows the replacement's proportions: an object 60 wide with a
  // 100×50 replacement becomes 60×30. A replacement without a width would divide by zero, so the
  // object's current height is used instead.
  const float height = rep->width > 0 ? width * rep->height / rep->width : obj->height();
  obj->SetSize(width, height);
}

void DiamondIconManager::ProcessMovieClip(GObject* obj, const PackageItem* item) {
  auto it = s_swapper->items.find(item);
  if (it == s_swapper->items.end()) return;
  const PackageItem* rep = it->second;
  auto* clip = obj->As<GMovieClip>();
  if (rep->type != PackageItemType::MovieClip || clip == nullptr) {
    log::Error("CashIcon Object Type Is Not MovieClip:" + obj->name());
    return;
  }
  const float width = obj->width();
  clip->SetFrames(rep->frames);
  clip->SetInterval(rep->interval);
  // ItemOf identifies a movie clip by this address. Left at the old one, the next Register would
  // take the clip for the original and swap it again.
  obj->SetResourceURL(rep->url());
  obj->SetSize(width, rep->width > 0 ? width * rep->height / rep->width : obj->height());
}

void DiamondIconManager::ProcessOther(GObject* obj) {
  const auto& urls = s_swapper->urlItems;
  for (const auto& gear : obj->gears()) {
    if (gear->type() != GearType::Icon) continue;
    auto* icon = static_cast<GearIcon*>(gear.get());
    // Every page that shows the currency, not only the first one found: a page left with the
    // default picture would show diamonds on a re-skinned screen.
    std::vector<std::pair<std::string, std::string>> swaps;
    // Matches are collected first and written after the loop, so that SetValue does not change the
    // values while they are being iterated.
    for (const auto& [page, url] : icon->values()) {
      if (auto m = urls.find(url); m != urls.end()) swaps.emplace_back(page, m->second);
    }
    for (auto& [page, url] : swaps)
      icon->SetValue(page, std::move(url));
    if (auto m = urls.find(icon->defaultValue()); m != urls.end()) icon->SetDefault(m->second);
    icon->Apply();
  }
  // Read after the gears were applied, so the check sees the icon the current page leaves on the
  // object. Images stop here because their picture is swapped by ProcessImage.
  const std::string own = obj->icon();
  if (own.empty() || obj->As<GImage>() != nullptr) return;
  if (auto m = urls.find(own); m != urls.end()) obj->SetIcon(m->second);
}

std::string DiamondIconManager::GetUrlItem(std::string_view url) {
  if (useDefaultIcon()) return std::string(url);
  const Swapper& swapper = Init();
  auto it = swapper.urlItems.find(url);
  // An address without an entry comes back unchanged, so callers can pass any address, not only
  // those of currency pictures.
  return it == swapper.urlItems.end() ? std::string(url) : it->second;
}

}  // namespace hd
