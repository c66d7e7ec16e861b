/*
 * Serves the browser's search page, which is HTML, CSS and script held in one string and returned
 * unchanged. The page's script takes the box's keyword, asks /api/search with res=results, sends
 * the stored token as a Bearer header and, on a 401 answer, prompts once for a token, keeps it in
 * localStorage and retries. It groups the rows by their first link's type into sections headed by
 * name and count, with "others" moved last. It then asks /api/check/links about the checkable rows
 * and writes each answer's state into that row's status.
 */
#include "server/page.h"

namespace shareseek::server {

// The page is a static constexpr literal, so the returned view stays valid for the whole program
// and no call allocates.
std::string_view searchPage() {
    // The PAGE delimiter means only `)PAGE"` ends the literal, so the page's quotes and
    // parentheses need no escaping. Inside, a row's title is clickable only for http(s), magnet or
    // ed2k addresses, and times starting "0001" are hidden. A section's count is
    // childElementCount-1 because its first child is the h2. Rows of others, magnet and ed2k are
    // never checked. The rest go five to a request, answers matched to rows by index, and the
    // first answer that is not ok stops the remaining batches.
    static constexpr std::string_view page = R"PAGE(<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>shareseek 网盘搜索</title>
<style>
body{font-family:system-ui,"WenQuanYi Micro Hei",sans-serif;margin:0;background:#f4f5f7;color:#222}
header{background:#2d5b9a;color:#fff;padding:12px 16px}
header h1{font-size:18px;margin:0 0 8px}
form{display:flex;gap:8px}
input[type=search]{flex:1;font-size:16px;padding:8px;border:0;border-radius:4px;min-width:0}
button{font-size:15px;padding:6px 12px;border:0;border-radius:4px;background:#ffb300;cursor:pointer}
main{padding:8px 12px;max-width:960px;margin:auto}
#state{color:#555;margin:8px 0}
section{background:#fff;border-radius:6px;margin:10px 0;box-shadow:0 1px 2px #0002}
section h2{font-size:15px;margin:0;padding:8px 12px;border-bottom:1px solid #eee}
.row{display:flex;flex-wrap:wrap;gap:4px 12px;align-items:center;padding:8px 12px;border-bottom:1px solid #f0f0f0}
.row a{flex:1 1 100%;word-break:break-all;color:#1a4d8f;text-decoration:none}
.code,.time,.status{font-size:13px;color:#555}
.status.ok{color:#1b7f2a}.status.bad{color:#b3261e}.status.locked{color:#a15c00}
.row button{font-size:12px;padding:3px 8px;background:#e8eef7}
</style></head><body>
<header><h1>shareseek 网盘搜索</h1>
<form id="search"><input type="search" id="kw" name="q" placeholder="输入关键字" autofocus>
<button type="submit">给我搜</button></form></header>
<main><div id="state"></div><div id="groups"></div></main>
<script>
"use strict";
const names={baidu:"百度网盘",aliyun:"阿里云盘",quark:"夸克网盘",tianyi:"天翼云盘",uc:"UC网盘",
  mobile:"移动云盘","115":"115网盘",xunlei:"迅雷云盘","123":"123云盘",magnet:"磁力",ed2k:"电驴",others:"其他"};
const words={ok:"有效",bad:"已失效",locked:"需提取码",uncertain:"未知",unsupported:"不支持检查"};
const $=id=>document.getElementById(id);
function headers(json){const h={};const t=localStorage.getItem("shareseek-token");
  if(t)h.Authorization="Bearer "+t;if(json)h["Content-Type"]="application/json";return h;}
async function ask(url,options){let r=await fetch(url,options);
  if(r.status===401){const t=prompt("此服务需要令牌：");if(!t)throw new Error("需要令牌");
    localStorage.setItem("shareseek-token",t);options.headers=headers(!!options.body);r=await fetch(url,options);}
  return r;}
function el(tag,cls,text){const e=document.createElement(tag);if(cls)e.className=cls;if(text!==undefined)e.textContent=text;return e;}
function rowOf(result){const link=result.links[0];const row=el("div","row");
  const a=el("a","",result.title||link.url);
  if(/^(https?:\/\/|magnet:|ed2k:)/i.test(link.url))a.href=link.url;
  a.target="_blank";a.rel="noopener noreferrer";row.append(a);
  if(link.password)row.append(el("span","code","提取码 "+link.password));
  if(link.datetime&&!link.datetime.startsWith("0001"))row.append(el("span","time",link.datetime.slice(0,10)));
  const status=el("span","status","");row.append(status);
  const copy=el("button","","复制");copy.type="button";
  copy.onclick=()=>navigator.clipboard.writeText("链接 "+link.url+(link.password?" 提取码 "+link.password:""))
    .then(()=>copy.textContent="已复制");row.append(copy);
  return {row,link,status};}
async function check(items){for(let i=0;i<items.length;i+=5){const batch=items.slice(i,i+5);
  const r=await ask("/api/check/links",{method:"POST",headers:headers(true),body:JSON.stringify(
    {items:batch.map(x=>({disk_type:x.link.type,url:x.link.url,password:x.link.password}))})});
  if(!r.ok)return;const answer=await r.json();
  answer.results.forEach((res,k)=>{const s=batch[k].status;s.textContent=words[res.state]||res.state;
    s.className="status "+res.state;});}}
async function search(kw){$("state").textContent="搜索中…";$("groups").replaceChildren();
  history.replaceState(null,"","?q="+encodeURIComponent(kw));
  try{const r=await ask("/api/search?res=results&kw="+encodeURIComponent(kw),{headers:headers(false)});
    const answer=await r.json();if(!r.ok){$("state").textContent=answer.message||("错误 "+r.status);return;}
    const groups=new Map();const checks=[];
    for(const result of answer.data.results){const t=result.links[0].type;
      if(!groups.has(t)){const s=el("section");s.dataset.type=t;s.append(el("h2","",names[t]||t));groups.set(t,s);}
      const shown=rowOf(result);groups.get(t).append(shown.row);
      if(!["others","magnet","ed2k"].includes(t))checks.push(shown);}
    for(const [t,s] of groups)s.firstChild.textContent=(names[t]||t)+"（"+(s.childElementCount-1)+"）";
    const others=s=>s.dataset.type==="others"?1:0;
    $("groups").append(...[...groups.values()].sort((a,b)=>others(a)-others(b)));
    $("state").textContent="资源数："+answer.data.total;check(checks);
  }catch(e){$("state").textContent="搜索失败："+e.message;}}
$("search").onsubmit=e=>{e.preventDefault();const kw=$("kw").value.trim();if(kw)search(kw);};
const q=new URLSearchParams(location.search).get("q");if(q){$("kw").value=q;search(q);}
</script></body></html>
)PAGE";
    return page;
}

} // namespace shareseek::server
