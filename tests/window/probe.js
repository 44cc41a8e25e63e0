await new Promise(r => setTimeout(r, 3000));
return document.body.innerText;
