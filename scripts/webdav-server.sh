#!/usr/bin/env bash
# Starts or stops an Apache httpd with mod_dav on 127.0.0.1 for the WebDAV tests:
#   webdav-server.sh start FOLDER   -> FOLDER/http_url and FOLDER/https_url name the DAV folder
#   webdav-server.sh stop FOLDER
# The folder "/dav/" needs basic authentication as "teacher" with the password "dav-test"; HTTPS
# uses a self-signed certificate made for the run. Nothing listens beyond loopback.
set -euo pipefail
action="$1"
folder="$(mkdir -p "$2" && cd "$2" && pwd)"
modules=/usr/lib/apache2/modules

if [ "$action" = "stop" ]; then
    if [ -f "$folder/httpd.pid" ]; then
        /usr/sbin/apache2 -f "$folder/httpd.conf" -k stop || true
        for _ in $(seq 50); do
            [ -f "$folder/httpd.pid" ] || break
            sleep 0.1
        done
    fi
    exit 0
fi

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}
http_port="$(free_port)"
https_port="$(free_port)"
while [ "$https_port" = "$http_port" ]; do https_port="$(free_port)"; done

rm -rf "$folder/root" "$folder/lock"
mkdir -p "$folder/root/dav" "$folder/lock"
htpasswd -cb "$folder/htpasswd" teacher dav-test >/dev/null 2>&1
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
    -keyout "$folder/server.key" -out "$folder/server.crt" >/dev/null 2>&1

run_as=""
if [ "$(id -u)" -eq 0 ]; then
    # httpd refuses to serve as root; the DAV folder must be writable by the user it drops to.
    run_as=$'User www-data\nGroup www-data'
    chown -R www-data:www-data "$folder/root" "$folder/lock"
    chmod 0644 "$folder/htpasswd" "$folder/server.key"
fi

cat >"$folder/httpd.conf" <<CONF
ServerRoot "$folder"
ServerName 127.0.0.1
PidFile "$folder/httpd.pid"
ErrorLog "$folder/error.log"
LogLevel warn
Listen 127.0.0.1:$http_port
Listen 127.0.0.1:$https_port
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule authn_core_module $modules/mod_authn_core.so
LoadModule authn_file_module $modules/mod_authn_file.so
LoadModule auth_basic_module $modules/mod_auth_basic.so
LoadModule authz_user_module $modules/mod_authz_user.so
LoadModule dav_module $modules/mod_dav.so
LoadModule dav_fs_module $modules/mod_dav_fs.so
LoadModule socache_shmcb_module $modules/mod_socache_shmcb.so
LoadModule ssl_module $modules/mod_ssl.so
$run_as
DocumentRoot "$folder/root"
DavLockDB "$folder/lock/davlock"
<Directory "$folder/root">
    Require all granted
</Directory>
<Location "/dav/">
    Dav On
    AuthType Basic
    AuthName "Vellora tests"
    AuthUserFile "$folder/htpasswd"
    Require valid-user
</Location>
<VirtualHost 127.0.0.1:$https_port>
    SSLEngine on
    SSLCertificateFile "$folder/server.crt"
    SSLCertificateKeyFile "$folder/server.key"
</VirtualHost>
CONF

/usr/sbin/apache2 -f "$folder/httpd.conf" -k start
for _ in $(seq 50); do
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $http_port), 1)" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
echo "http://127.0.0.1:$http_port/dav/" >"$folder/http_url"
echo "https://127.0.0.1:$https_port/dav/" >"$folder/https_url"
