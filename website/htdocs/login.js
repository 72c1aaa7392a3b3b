// Login window, confirmation and form check of the index page and the login pages.
var Nwindow = null;

// Closes this window uSec milliseconds from now.
function WaitAndClose(uSec) {
  setTimeout(function () { window.close(); }, uSec);
}

// The remove button of a gallery row: confirm and remove when logged in, else open the login window.
function login(dir) {
  if (document.cookie.indexOf("photocookie=set") != -1) {
    if (confirm("Are you sure you want to remove the gallery?")) {
      window.location.href = "/cgi-bin/u.cgi?dir=" + dir + "&op=remove";
    }
    return;
  }
  var left = screen.availWidth / 2 - 200;
  var top = screen.availHeight / 2 - 100;
  Nwindow = window.open("/login.html", "login", "height=200 width=400 top=" + top + " left=" + left);
}

// Lets the login form go only with a well-formed e-mail address and a password.
function FormCheck(emailStr) {
  var word = "[A-Za-z][A-Za-z0-9_]*";
  var localPart = "(\"[^\"]*\"|" + word + ")";
  var domain = "(\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\]|" + word + "(\\." + word + ")+)";
  var pattern = new RegExp("^" + localPart + "@" + domain + "$");
  if (!pattern.test(emailStr)) {
    alert("Your email address seems incorrect.  Please try again (check the '@' and '.'s in the email address)");
    return false;
  }
  if (document.emailform.password.value == "") {
    alert("The password field is empty!");
    return false;
  }
  return true;
}
