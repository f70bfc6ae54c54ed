#!/usr/bin/env bash
# A screen reader's view: over the accessibility bus, the window lists each of its 26 controls
# under its Chinese name.
source "$(dirname "$0")/accessibility_bus.sh"
source "$(dirname "$0")/e2e_lib.sh"

start_app

# Every name on the bus, one a line (the empty prefix matches all).
"$QC_ACCESSIBLE_NAMES" "" >"$WORK/names" 2>/dev/null || true
# name, how often it is there at least (a label and its edit box share a name)
expected=(
    "粗体:1" "字体大小：往上调大，往下调小:1" "字体大小:1" "放大+:1" "缩小-:1"
    "图片上的文字:1" "文字高度:2" "文字宽度:2" "保存到桌面:1" "文字高度滑块:1"
    "文字宽度滑块:1" "文字颜色:1" "拖放图片:1" "字体修改:1" "字体对话框:1" "修改文字:1"
    "模板列表:1" "复制图片:1" "图片:1" "修改文字在此:1" "属性修改:1" "图片区:1"
)
has_all_names() {
    "$QC_ACCESSIBLE_NAMES" "" >"$WORK/names" 2>/dev/null || return 1
    local entry name count
    for entry in "${expected[@]}"; do
        name=${entry%:*} count=${entry##*:}
        [ "$(grep -cxF -- "$name" "$WORK/names")" -ge "$count" ] || return 1
    done
    grep -q '^图片宽度：' "$WORK/names" && grep -q '^图片高度：' "$WORK/names"
}
if ! wait_for 20 has_all_names; then
    for entry in "${expected[@]}"; do
        name=${entry%:*} count=${entry##*:}
        [ "$(grep -cxF -- "$name" "$WORK/names")" -ge "$count" ] || echo "missing: $name (×$count)" >&2
    done
    fail "the accessibility bus does not list every control by its name"
fi
# 22 names above (two of them twice) and the two read-outs: the 26 controls.
echo "all 26 controls are on the accessibility bus by their Chinese names"
