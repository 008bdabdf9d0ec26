/*
 * Gives grids their behaviour: paging by arrows, fitting height and columns, staggered tweens for
 * their children, and hiding or scaling items by position. The paging and mask components listen
 * to a CenterOnChild and act on its centred object when centring finishes, while the resizer,
 * column limiter, magnifier and boundary hider work from Update. Several components look up unset
 * references on their own object in Awake or Start, and skip their work while one is missing. The
 * stagger component compares two snapshots of its active children, both ordered through
 * CultureNameLess.
 */
#include "foundation/grid_widgets.h"

#include <algorithm>
#include <cmath>

#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/tween_animation.h"
#include "ui/widget.h"

namespace {

// Decodes UTF-8; a malformed byte stands for itself.
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: 110 means 2 bytes, 1110 means 3 and 11110
    // means 4. A continuation byte or any other pattern gives 0 and is treated as malformed.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(b);
      ++i;
      continue;
    }
    // The mask strips the length bits: for two bytes, 0x7F >> 2 is 0x1F. So 0xD8 0xA7 gives 0x18,
    // then (0x18 << 6) | 0x27 = 0x627, the letter alef.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Only the first byte is consumed, so decoding resumes at the very next one and a valid
    // character there is not swallowed.
    if (!ok) {
      out.push_back(b);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// The primary key of one code point; 0 for a mark that does not count.
char32_t CollationKey(char32_t c) {
  // Capitals and small letters lie 32 apart in these four ranges, so one addition folds the case:
  // 0x410 becomes 0x430. 0xD7 is left out because it is the multiplication sign.
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;                  // Latin-1 capitals
  if (c >= 0x391 && c <= 0x3A9) return c + 32;                             // Greek capitals
  if (c >= 0x410 && c <= 0x42F) return c + 32;                             // Cyrillic capitals
  // The 0 makes PrimaryKey drop the mark, so a name written with short vowels gets the same key as
  // one without.
  if ((c >= 0x64B && c <= 0x652) || c == 0x640) return 0;                  // short vowels, tatweel
  if (c == 0x622 || c == 0x623 || c == 0x625 || c == 0x671) return 0x627;  // alef forms
  if (c == 0x629) return 0x647;                                            // taa marbuta -> haa
  if (c == 0x649) return 0x64A;                                            // alef maksura -> yaa
  return c;
}

std::vector<char32_t> PrimaryKey(std::string_view s) {
  std::vector<char32_t> key;
  for (char32_t c : CodePoints(s))
    if (char32_t k = CollationKey(c)) key.push_back(k);
  return key;
}

void SetObjectActive(const engine::Ref<ui::Button>& button, bool active) {
  if (button) button->gameObject().SetActive(active);
}

}  // namespace

// Folded keys decide first, so "apple" comes before "Banana" although B has the lower code. Equal
// keys fall back to the raw code points, which puts "Ahmad" before "ahmad" and leaves only names
// with identical code points tied, so the order stays the same from run to run.
bool CultureNameLess(std::string_view a, std::string_view b) {
  const std::vector<char32_t> ka = PrimaryKey(a), kb = PrimaryKey(b);
  if (ka != kb) return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
  const std::vector<char32_t> ca = CodePoints(a), cb = CodePoints(b);
  return std::lexicographical_compare(ca.begin(), ca.end(), cb.begin(), cb.end());
}

// ---- UI_GridMoveByButtons

void UI_GridMoveByButtons::Awake() {
  // References set beforehand are kept. The lookup is done in Awake because Start already centres
  // the grid and adds listeners through them.
  if (!grid) grid = engine::Ref<ui::Grid>(GetComponent<ui::Grid>());
  if (!centerOnChild)
    centerOnChild = engine::Ref<ui::CenterOnChild>(GetComponent<ui::CenterOnChild>());
}

void UI_GridMoveByButtons::Start() {
  if (grid && centerOnChild) centerOnChild->CenterOn(grid->GetChild(0));
  // The handler reads the centred object when it runs, and tests the reference again because the
  // component may be gone by then.
  if (centerOnChild)
    centerOnChild->onFinished.AddListener(
        this, [this] { UpdateButtons(centerOnChild ? centerOnChild->centeredObject() : nullptr); },
        "UpdateButtons");
  if (nextButton)
    nextButton->onClick->Add(
        this, [this] { Next(); }, "Next");
  if (prevButton)
    prevButton->onClick->Add(
        this, [this] { Prev(); }, "Prev");
}

int UI_GridMoveByButtons::ChildCount() const {
  return grid ? static_cast<int>(grid->GetChildList().size()) : 0;
}

void UI_GridMoveByButtons::Next() {
  if (!grid || !centerOnChild || ChildCount() < 2) return;
  // Recentring comes first so that the step starts from the child now in view and not from one
  // centred before the user dragged.
  centerOnChild->Recenter();
  engine::GameObject* centered = centerOnChild->centeredObject();
  const int i = centered ? grid->GetIndex(&centered->transform()) : 0;
  // A step past the end is not taken: with 10 children and a page of 4, index 4 moves to 8, and 8
  // stays because 12 does not exist. The test for i >= 0 covers a centred object that is not in
  // the grid.
  if (i >= 0 && i + Page() < ChildCount()) centerOnChild->CenterOn(grid->GetChild(i + Page()));
  // With this flag the arrows are updated at once as well as when onFinished fires.
  if (disableArrowsOnScrolEnd) UpdateButtons(centerOnChild->centeredObject());
}

void UI_GridMoveByButtons::Prev() {
  if (!grid || !centerOnChild || ChildCount() < Page()) return;
  centerOnChild->Recenter();
  engine::GameObject* centered = centerOnChild->centeredObject();
  const int i = centered ? grid->GetIndex(&centered->transform()) : 0;
  // Unlike Next, a step too far back is shortened: with a page of 4, index 2 goes to 0.
  if (i > 0) centerOnChild->CenterOn(grid->GetChild(std::max(0, i - Page())));
  if (disableArrowsOnScrolEnd) UpdateButtons(centerOnChild->centeredObject());
}

// The argument is ignored and the index is read afresh from the centring component.
// OnCenterChanged comes last, so its listeners find arrows and dots up to date; it fires on every
// call, even when the index has not changed.
void UI_GridMoveByButtons::UpdateButtons(engine::GameObject*) {
  const int32_t s = GetSelectedIndex();
  SetObjectActive(nextButton, s + 1 != ChildCount());
  SetObjectActive(prevButton, s != 0);
  UpdateDots(s);
  OnCenterChanged.Invoke(s);
}

int32_t UI_GridMoveByButtons::GetSelectedIndex() const {
  engine::GameObject* child = GetSelectedChild();
  // Nothing centred reads as index 0, the same as the first child being centred.
  return child ? child->transform().GetSiblingIndex() : 0;
}

void UI_GridMoveByButtons::UpdateDots(int32_t currentPageIndex) {
  // An index beyond the last dot turns all dots off. Empty entries are skipped but keep their
  // position, so dot k still stands for index k.
  for (size_t k = 0; k < tog_pagesDots.size(); ++k)
    if (tog_pagesDots[k]) tog_pagesDots[k]->Set(static_cast<int32_t>(k) == currentPageIndex, false);
}

engine::GameObject* UI_GridMoveByButtons::GetSelectedChild() const {
  return centerOnChild ? centerOnChild->centeredObject() : nullptr;
}

void UI_GridMoveByButtons::SelectBg(int32_t bgIndex) {
  if (!grid || !centerOnChild || bgIndex < 0 || bgIndex >= ChildCount()) return;
  centerOnChild->CenterOn(grid->GetChild(bgIndex));
}

// ---- UI_GridResizer

void UI_GridResizer::Start() {
  if (!grid) grid = engine::Ref<ui::Grid>(GetComponent<ui::Grid>());
  if (!widget) widget = engine::Ref<ui::Widget>(GetComponent<ui::Widget>());
}

int UI_GridResizer::TargetHeight() const {
  if (!grid) return 0;
  int n = 0;
  // Inactive children take up no cell. The children counted are those of this object, so the
  // component belongs on the object whose children the grid lays out.
  for (engine::Transform* child : transform().children())
    if (child->gameObject().activeSelf()) ++n;
  const int perLine = grid->maxPerLine;
  // Rounds up to whole lines: 7 children at 3 per line give (7 + 2) / 3 = 3. A limit of 0 means a
  // single line, and no children means no line, leaving only the padding. With a padding of 20 and
  // cells 100 high, 3 lines make 320.
  const int lines = n == 0 ? 0 : perLine > 0 ? (n + perLine - 1) / perLine : 1;
  return static_cast<int>(paddingSize.y + grid->cellHeight * static_cast<float>(lines));
}

void UI_GridResizer::Update() {
  if (!resizeY || !grid || !widget) return;
  const int target = TargetHeight();
  if (!enableTween) {
    widget->height = target;
    return;
  }
  // One tween per target: a running tween toward the same height is left to finish.
  if (_tween.IsActive() && _tweenTarget == target) return;
  // The old tween has to stop before the new one starts, or both would write the height of the
  // same widget.
  _tween.Kill();
  _tweenTarget = target;
  _tween = ui::tweens::Height(*widget, static_cast<float>(target), tweenDuration);
  _tween.SetDelay(tweenDelay).SetEase(curve);
}

// ---- UI_GridStaggerTweener

void UI_GridStaggerTweener::SortObjectsListByName(
    std::vector<engine::Ref<engine::GameObject>>& list, bool isDescending) {
  // Descending order swaps the arguments instead of reversing the result, so equal names keep
  // their earlier order both ways. An empty reference sorts as an empty name.
  std::stable_sort(list.begin(), list.end(), [isDescending](const auto& a, const auto& b) {
    // The conditional yields a string of its own, and binding it to the reference keeps it alive
    // until the lambda returns.
    const std::string& na = a ? a->name() : std::string();
    const std::string& nb = b ? b->name() : std::string();
    return isDescending ? CultureNameLess(nb, na) : CultureNameLess(na, nb);
  });
}

void UI_GridStaggerTweener::SortByNameAcending(std::vector<engine::Ref<engine::GameObject>>& list) {
  SortObjectsListByName(list, false);
}

void UI_GridStaggerTweener::SortByNameDecending(
    std::vector<engine::Ref<engine::GameObject>>& list) {
  SortObjectsListByName(list, true);
}

std::vector<engine::Ref<engine::GameObject>> UI_GridStaggerTweener::ActiveChildrenByName() const {
  std::vector<engine::Ref<engine::GameObject>> list;
  for (engine::Transform* child : transform().children())
    if (child->gameObject().activeSelf()) list.emplace_back(&child->gameObject());
  SortByNameAcending(list);
  return list;
}

// The snapshot is replaced only after the comparison, and also when the list has shrunk, so a
// later call measures growth from the latest count.
void UI_GridStaggerTweener::GetAndTweenObjects() {
  newObjects = ActiveChildrenByName();
  CompareObjectsLists(oldObjects, newObjects);
  oldObjects = newObjects;
}

void UI_GridStaggerTweener::CompareObjectsLists(
    const std::vector<engine::Ref<engine::GameObject>>& oldList,
    const std::vector<engine::Ref<engine::GameObject>>& newList) {
  // Only the counts are compared: when one child replaces another, nothing plays.
  if (oldList.size() >= newList.size()) return;
  const size_t d = newList.size() - oldList.size();
  // Takes the first d names as the new ones: going from 5 to 7 children animates the first 2.
  // Added children therefore need names that sort ahead of the existing ones. The first fill plays
  // in ascending order, later additions in descending order.
  std::vector<engine::Ref<engine::GameObject>> grown(newList.begin(), newList.begin() + d);
  SortObjectsListByName(grown, !oldList.empty());
  PlayOpenTweens(grown);
}

void UI_GridStaggerTweener::CloseAllTweens() {
  std::vector<engine::Ref<engine::GameObject>> list = ActiveChildrenByName();
  if (!list.empty()) PlayCloseTweens(list);
}

// With both lists empty, the next GetAndTweenObjects treats every active child as new and plays
// them all.
void UI_GridStaggerTweener::ClearObjectsLists() {
  oldObjects.clear();
  newObjects.clear();
}

void UI_GridStaggerTweener::PlayOpenTweens(
    const std::vector<engine::Ref<engine::GameObject>>& items) {
  Play(items, true);
}

void UI_GridStaggerTweener::PlayCloseTweens(
    const std::vector<engine::Ref<engine::GameObject>>& items) {
  Play(items, false);
}

void UI_GridStaggerTweener::Play(const std::vector<engine::Ref<engine::GameObject>>& items,
                                 bool open) {
  int k = 0;
  for (const auto& item : items) {
    if (!item || item->transform().childCount() == 0) continue;
    // The tween runs on the item's first child, so the position the grid gives the item itself is
    // left alone.
    engine::GameObject& animated = item->transform().GetChild(0)->gameObject();
    std::vector<ui::TweenAnimation*> anims = animated.GetComponents<ui::TweenAnimation>();
    // The order of the components on the object matters: the first TweenAnimation opens, the
    // second closes. An item without the one needed is skipped.
    const size_t slot = open ? 0 : 1;
    if (anims.size() <= slot) continue;
    // Counts only items that really play, so skipped ones leave no gap in the rhythm. It starts at
    // 1: with an overall delay of 0.2 and a stagger of 0.1, the first item waits 0.3 and the third
    // 0.5.
    ++k;
    // Puts the child back in its rest pose, so a tween cut off halfway does not leave its offset
    // in the next one.
    animated.transform().SetLocalPosition({0, 0, 0});
    animated.transform().SetLocalScale({1, 1, 1});
    animated.transform().SetLocalRotation(engine::Quaternion::identity());
    ui::TweenAnimation* anim = anims[slot];
    if (open && tweenOpen)
      anim->delay = openOverallDelay + openStaggerDelay * static_cast<float>(k);
    if (!open && tweenClose)
      anim->delay = closeOverallDelay + closeStaggerDelay * static_cast<float>(k);
    // Comes after the delay is set, so that the recreated tween takes it up.
    anim->RecreateTweenAndPlay();
  }
}

// ---- UI_GridFrameRepositioner

void UI_GridFrameRepositioner::Start() {
  if (!grid) grid = engine::Ref<ui::Grid>(GetComponent<ui::Grid>());
}

void UI_GridFrameRepositioner::Update() {
  // Lays the grid out on every frame while the flag is up, so it follows children that change size
  // or appear during that time.
  if (needsRepos && grid) grid->Reposition();
}

void UI_GridFrameRepositioner::FramesResposition(float delay) {
  needsRepos = true;
  // Drops the pending stop, which would otherwise end the new period early: calls with a delay of
  // 1 s at 0 s and 0.8 s keep repositioning until 1.8 s, not 1 s.
  CancelInvoke("StopRepositioning");
  Invoke("StopRepositioning", delay, [this] { needsRepos = false; });
}

// ---- UI_AspectRatioColumnLimiter

void UI_AspectRatioColumnLimiter::Start() {
  Apply();
}

void UI_AspectRatioColumnLimiter::Update() {
  Apply();
}

void UI_AspectRatioColumnLimiter::Apply() {
  const int h = ui::Screen::height();
  // A height of 0 would make the division below meaningless, so the columns stay as they are until
  // there is a real size.
  if (h <= 0) return;
  screenRatio = static_cast<float>(ui::Screen::width()) / static_cast<float>(h);
  // With an aspectRatio of 1.5, a 1024x768 screen (1.33) gets the narrow count and 1920x1080
  // (1.78) the wide one. A ratio equal to the limit counts as narrow.
  const int columns = screenRatio <= aspectRatio ? narrowColumnsNumber : wideColumnsNumber;
  // This runs each frame, so the layout is redone only when the column count really changes.
  if (grid && grid->maxPerLine != columns) {
    grid->maxPerLine = columns;
    grid->Reposition();
  }
}

// ---- UI_FixPanelClipMasks

void UI_FixPanelClipMasks::Start() {
  if (!centerOnChild)
    centerOnChild = engine::Ref<ui::CenterOnChild>(GetComponent<ui::CenterOnChild>());
  if (!grid) grid = engine::Ref<ui::Grid>(GetComponent<ui::Grid>());
  if (!centerOnChild) return;
  // Read once here; a later change of centerFromIndex on the component is not followed.
  centerByThreshold = centerOnChild->centerFromIndex;
  centerOnChild->onFinished.AddListener(
      this,
      [this] {
        HandelNonAppearingMasks(centerOnChild ? centerOnChild->centeredObject() : nullptr);
      },
      "HandelNonAppearingMasks");
}

void UI_FixPanelClipMasks::HandelNonAppearingMasks(engine::GameObject* go) {
  if (!go || !grid) return;
  auto maskable = [](engine::Transform* child) -> IMaskable* {
    if (!child) return nullptr;
    for (auto& c : child->gameObject().components())
      if (auto* m = dynamic_cast<IMaskable*>(c.get())) return m;
    return nullptr;
  };
  const int count = grid->transform().childCount();
  // All masks are shown first, which undoes the hiding done for the previous centre; only then are
  // the two for the new centre hidden.
  for (int k = 0; k < count; ++k)
    if (IMaskable* m = maskable(grid->transform().GetChild(k))) m->ShowMasks();
  const int s = go->transform().GetSiblingIndex();
  // Picks the first item beyond the threshold on either side: with a threshold of 1 and item 5
  // centred, items 3 and 7 lose their masks. Near an end, the side that would fall outside the
  // grid is skipped.
  const int t = centerByThreshold + 1;
  if (s - t >= 0)
    if (IMaskable* m = maskable(grid->transform().GetChild(s - t))) m->HideMasks();
  if (s + t < count)
    if (IMaskable* m = maskable(grid->transform().GetChild(s + t))) m->HideMasks();
}

// ---- CenterItemMagnifier

void Utilities::UI::CenterItemMagnifier::Update() {
  if (!g_items || !midPivote) return;
  const float mid = midPivote->position().x;
  // The items' world points from their parent's pose, worked out once for all of them.
  const engine::Transform::WorldPose parent = g_items->transform().worldPose();
  for (engine::Transform* child : g_items->transform().children()) {
    // Only the horizontal distance counts, in world units, so resizeCurve has to be drawn for that
    // scale.
    const float distance = std::fabs(parent.TransformPoint(child->localPosition()).x - mid);
    // The limits hold whatever the curve returns: an item is never drawn below its normal size or
    // above one and a half times it.
    const float scale = std::clamp(resizeCurve.Evaluate(distance), 1.0f, 1.5f);
    const engine::Vector3 s = child->localScale();
    child->SetLocalScale({scale, scale, s.z});
  }
}

// ---- UI_AutoHideOnBoundries

void UI_AutoHideOnBoundries::Awake() {
  // Saved before Update can set the alpha to 0; otherwise 0 might be kept as the value to restore.
  if (panelToHide) _originalPanelAlpha = panelToHide->alpha;
}

void UI_AutoHideOnBoundries::Start() {
  // The markers are looked up once. If either tag is not found at this point, Update leaves the
  // panel alone.
  if (auto* left = engine::GameObject::FindWithTag(pivoteLeftTagName))
    _pivoteLeft = engine::Ref<engine::Transform>(&left->transform());
  if (auto* right = engine::GameObject::FindWithTag(pivoteRightTagName))
    _povoteRight = engine::Ref<engine::Transform>(&right->transform());
}

void UI_AutoHideOnBoundries::Update() {
  if (!panelToHide || !_pivoteLeft || !_povoteRight) return;
  const float x = transform().position().x;
  // A position exactly on a marker still counts as inside.
  const bool outside = x < _pivoteLeft->position().x || x > _povoteRight->position().x;
  // Written every frame, so an alpha that other code sets on the panel lasts only until the next
  // Update.
  panelToHide->alpha = outside ? 0 : _originalPanelAlpha;
}

// ---- NGUIExtensions

void NGUIExtensions::ResetPositionAfterDelay(ui::ScrollView& scrollView, float delay) {
  // The delayed call holds a Ref and tests it, since the view may be destroyed before the delay
  // ends; a captured plain reference would dangle.
  engine::Ref<ui::ScrollView> view(&scrollView);
  scrollView.Invoke("ResetPosition", delay, [view] {
    if (view) view->ResetPosition();
  });
}

void NGUIExtensions::RepositionAfterDelay(ui::Grid& grid, float delay) {
  engine::Ref<ui::Grid> g(&grid);
  // The call is scheduled on the grid itself under this name, so CancelInvoke("Reposition") on
  // that grid withdraws it.
  grid.Invoke("Reposition", delay, [g] {
    if (g) g->Reposition();
  });
}

void NGUIExtensions::RepositionAfterDelay(ui::Table& table, float delay) {
  engine::Ref<ui::Table> t(&table);
  table.Invoke("Reposition", delay, [t] {
    if (t) t->Reposition();
  });
}
