#pragma once

// The control's rule collection: at most one rule per control of the form, held under the rule's
// ObjectName. Lookups that find nothing, a duplicate add and a removal of an absent key raise to
// the caller; Exists never fails.

#include <fitwell/Export.h>
#include <fitwell/model/ResizeObject.h>
#include <fitwell/storage/KeyedCollection.h>

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell {

namespace detail {
// A rule is held under its ObjectName, which only the collection sets.
struct FITWELL_EXPORT RuleKey {
  std::string_view operator()(const ResizeObject& rule) const { return rule.ObjectName(); }
};
}  // namespace detail

class FITWELL_EXPORT ResizeObjects {
 public:
  // The public surface, reachable by host programs; its positions count from 1.
  std::shared_ptr<ResizeObject> Item(std::string_view key) const;
  std::shared_ptr<ResizeObject> Item(std::int32_t position) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(rules_.Count()); }
  Boolean Exists(std::string_view key) const;
  Boolean Exists(std::int32_t position) const;
  auto begin() const { return rules_.begin(); }
  auto end() const { return rules_.end(); }

  // Internal, for the system itself: rules are made and dropped only by it, and walked and looked
  // up without a reference count only by it, so each member here takes the key that only its own
  // code can name (ModelInternals.h).
  std::shared_ptr<ResizeObject> Add(const InternalKey&, std::string name,
                                    std::shared_ptr<Member> control, LeftPositionActions left,
                                    TopPositionActions top, WidthResizeActions width,
                                    HeightResizeActions height, Twips minimum_width,
                                    Twips minimum_height);
  void Remove(const InternalKey&, std::string_view key);
  // Gives rules new keys in place, all at once, as storage::KeyedCollection::Rename does: the
  // changes made, in the order given. A rule keeps its place, its settings and its control.
  std::vector<storage::KeyChange> Rename(const InternalKey&,
                                         std::vector<storage::KeyChange> changes);
  // Room for count rules, for a caller about to add them, so that the index is not rebuilt as
  // they come; before the first Add only. Up to kOneBlockRules they take one block, which wastes
  // nothing on a small form; more take blocks of the usual sizes, which a sweep that drops them
  // releases while it passes them.
  static constexpr std::int32_t kOneBlockRules = 1024;
  void ReserveRoom(const InternalKey&, std::int32_t count) {
    if (count <= 0) return;
    if (count <= kOneBlockRules) {
      rules_.ReserveOneBlock(static_cast<std::size_t>(count));
    } else {
      rules_.ReserveIndexRoom(static_cast<std::size_t>(count));
    }
  }
  // Drops the rules whose control is not linked among the first `among` rules (all by default),
  // keeping the order of the others, in one linear pass.
  std::size_t RemoveUnlinked(const InternalKey&,
                             std::int32_t among = std::numeric_limits<std::int32_t>::max());
  // Calls visit(rule) once for every rule, in order, and removes the rules it returns true for,
  // keeping the order of the others: a walk and a removal in one pass. visit may change a rule but
  // not its name, and must not throw.
  template <class Visit>
  std::size_t Sweep(const InternalKey&, Visit&& visit) {
    return rules_.RemoveIf([&](ResizeObject& rule) -> bool { return visit(rule); });
  }
  // The item under key, or null, without raising; for the system's own walks.
  ResizeObject* Find(const InternalKey&, std::string_view key) const { return rules_.Find(key); }
  std::uint64_t Version(const InternalKey&) const { return rules_.Version(); }
  // The rule at a 0-based position below Count(), without a reference count; for the resize pass.
  ResizeObject& At(const InternalKey&, std::size_t position) const { return rules_[position]; }
  // Calls visit(rule, position) for every rule in order, without a reference count; the
  // collection must not change meanwhile.
  template <class Visit>
  void ForEach(const InternalKey&, Visit&& visit) const {
    rules_.ForEach(0, rules_.Count(), visit);
  }

 private:
  storage::KeyedCollection<ResizeObject, detail::RuleKey> rules_;
};

}  // namespace fitwell
